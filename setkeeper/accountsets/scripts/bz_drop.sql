-- Removes the tables of the reimbursement module, each when it exists, and its functions
-- (900 to 999) with the rights to them. One batch, run inside the creation's transaction.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BZ_DWYLYQ') AND sysstat & 0xf = 3)
    DROP TABLE BZ_DWYLYQ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BZ_FYLXSZ') AND sysstat & 0xf = 3)
    DROP TABLE BZ_FYLXSZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BZ_FYKMSZ') AND sysstat & 0xf = 3)
    DROP TABLE BZ_FYKMSZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BZ_BZDML') AND sysstat & 0xf = 3)
    DROP TABLE BZ_BZDML
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BZ_BZDNR') AND sysstat & 0xf = 3)
    DROP TABLE BZ_BZDNR
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BZ_XXB') AND sysstat & 0xf = 3)
    DROP TABLE BZ_XXB

DELETE GL_GnQx WHERE GnID BETWEEN 900 AND 999
DELETE GL_Gn WHERE GnID BETWEEN 900 AND 999
