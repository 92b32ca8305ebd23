-- Removes the payroll tables of an account set, each when it exists. One batch in one
-- transaction.

BEGIN TRANSACTION

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Ftlx') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Ftlx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Grsds') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Grsds
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Gz') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Gz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Gzft') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Gzft
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Ztcs') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Ztcs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Gzlb') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Gzlb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Zyxxbd') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Zyxxbd
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Month') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Month
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Yh') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Yh
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Yhdata') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Yhdata
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Ysgzx') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Ysgzx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Zylx') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Zylx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Zyxx') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Zyxx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_ZdyzbXX') AND sysstat & 0xf = 3)
    DROP TABLE GZ_ZdyzbXX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Tables') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Tables
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Zdyzbs') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Zdyzbs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_BColumns') AND sysstat & 0xf = 3)
    DROP TABLE GZ_BColumns
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_Gsname') AND sysstat & 0xf = 3)
    DROP TABLE GZ_Gsname
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_PARAMS') AND sysstat & 0xf = 3)
    DROP TABLE GZ_PARAMS
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_BMGZXMSZ') AND sysstat & 0xf = 3)
    DROP TABLE GZ_BMGZXMSZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_GZTFPZSC') AND sysstat & 0xf = 3)
    DROP TABLE GZ_GZTFPZSC
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_GzSH') AND sysstat & 0xf = 3)
    DROP TABLE GZ_GzSH
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_SHJG1') AND sysstat & 0xf = 3)
    DROP TABLE GZ_SHJG1
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_SHJG2') AND sysstat & 0xf = 3)
    DROP TABLE GZ_SHJG2
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GZ_SHJG3') AND sysstat & 0xf = 3)
    DROP TABLE GZ_SHJG3

COMMIT TRANSACTION
