-- Removes the account natures of the cashier module when they exist. One batch.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_GL_kmxzlx') AND sysstat & 0xf = 3)
    DROP TABLE CM_GL_kmxzlx
