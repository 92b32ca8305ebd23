-- The procedures of the fiscal-indicator module.
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZBSP_ZBYE') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZBSP_ZBYE
GO
-- What is left of each indicator of the year after its appropriations.
CREATE PROCEDURE ZBSP_ZBYE @kjnd char(4) AS
SELECT zbbh, zbmc, zbje, bkje, zbje - bkje ye FROM ZB_ZZB WHERE kjnd = @kjnd ORDER BY zbbh
GO
