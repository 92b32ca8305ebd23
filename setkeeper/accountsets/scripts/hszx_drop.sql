-- Removes the tables of the central-finance module, each when it exists. One batch, run inside
-- the creation's transaction.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_BZFY') AND sysstat & 0xf = 3)
    DROP TABLE GL_BZFY
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_BZD') AND sysstat & 0xf = 3)
    DROP TABLE GL_BZD
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_BZDMX') AND sysstat & 0xf = 3)
    DROP TABLE GL_BZDMX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_BZDTP') AND sysstat & 0xf = 3)
    DROP TABLE GL_BZDTP
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Hszxqx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Hszxqx
