-- The payroll procedures of an account set, in batches ended by GO lines. Among them the
-- payroll's usage checks of shared codes: the general ledger's guarded deletions call each
-- gzsp_del* check that exists with the company, the code and a result that names the payroll
-- table still using the code (empty: none). The change reports compare a pay run with the one
-- before it: the run before in the same year, or the year's first run with the last run of
-- the year before. Their department filter takes the department and those below it.

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delbmdm' AND type = 'P')
    DROP PROCEDURE gzsp_delbmdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delzydm' AND type = 'P')
    DROP PROCEDURE gzsp_delzydm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delkmdm' AND type = 'P')
    DROP PROCEDURE gzsp_delkmdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delpzlxdm' AND type = 'P')
    DROP PROCEDURE gzsp_delpzlxdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_GZYDFX' AND type = 'P')
    DROP PROCEDURE gzsp_GZYDFX
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'GZSP_GZHZBDB' AND type = 'P')
    DROP PROCEDURE GZSP_GZHZBDB
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_RYBDQKFZB' AND type = 'P')
    DROP PROCEDURE gzsp_RYBDQKFZB
GO

CREATE PROCEDURE gzsp_delbmdm @gsdm varchar(12), @bmdm char(12), @result varchar(30) OUTPUT
AS
-- A department is in use while pay records, payroll employees, allocations or the items of a
-- department name it.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Gz WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_Gz'
ELSE IF EXISTS (SELECT * FROM GZ_Zyxx WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_Zyxx'
ELSE IF EXISTS (SELECT * FROM GZ_Gzft WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_Gzft'
ELSE IF EXISTS (SELECT * FROM GZ_BMGZXMSZ WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_BMGZXMSZ'
GO

CREATE PROCEDURE gzsp_delzydm @gsdm varchar(12), @zydm char(6), @result varchar(30) OUTPUT
AS
-- A staff member is in use while pay records name the code.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Gz WHERE gsdm = @gsdm AND zydm = @zydm) SELECT @result = 'GZ_Gz'
GO

CREATE PROCEDURE gzsp_delkmdm @gsdm varchar(12), @kmdm char(16), @result varchar(30) OUTPUT
AS
-- An account is in use while an allocation or a generated pay voucher books on it.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Gzft WHERE gsdm = @gsdm AND (jfkm = @kmdm OR dfkm = @kmdm))
    SELECT @result = 'GZ_Gzft'
ELSE IF EXISTS (SELECT * FROM GZ_GZTFPZSC WHERE gsdm = @gsdm AND (jfkm = @kmdm OR dfkm = @kmdm))
    SELECT @result = 'GZ_GZTFPZSC'
GO

CREATE PROCEDURE gzsp_delpzlxdm @gsdm varchar(12), @pzlxdm char(4), @result varchar(30) OUTPUT
AS
-- A voucher type is in use while the payroll parameters book pay vouchers with it.
SET NOCOUNT ON
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Ztcs WHERE pzlxdm = @pzlxdm) SELECT @result = 'GZ_Ztcs'
GO

CREATE PROCEDURE gzsp_GZYDFX @Gsdm varchar(12), @gvKJND char(4), @BJCX varchar(10), @CZYID varchar(10),
    @SJQXFX varchar(20), @gvLBDM char(2), @gvBMDM varchar(12), @GZXMMC varchar(8)
AS
-- One pay item of every employee in the pay run and in the run before: sygz before, bygz now,
-- cegz the difference, then a total row (zydm the character 255). The item must be a number
-- item of the pay category.
SET NOCOUNT ON
DECLARE @run int, @year char(4), @pyear char(4), @prun int, @where varchar(400), @col varchar(10)
IF @Gsdm IS NULL OR @Gsdm = '_' SELECT @Gsdm = ''
SELECT @col = RTRIM(FieldName) FROM GZ_Ysgzx
WHERE gsdm = @Gsdm AND lbdm = @gvLBDM AND RTRIM(FieldName) = RTRIM(@GZXMMC) AND FieldType = 'N'
IF @col IS NULL
BEGIN
    RAISERROR ('工资项目%s不存在', 16, 1, @GZXMMC)
    RETURN
END
SELECT @run = CONVERT(int, @BJCX), @year = @gvKJND
IF @run > 1
    SELECT @pyear = @gvKJND, @prun = @run - 1
ELSE
    SELECT @pyear = CONVERT(char(4), CONVERT(int, @gvKJND) - 1),
        @prun = (SELECT MAX(ffcs) FROM GZ_Gz WHERE gsdm = @Gsdm AND lbdm = @gvLBDM
                 AND ffnd = CONVERT(char(4), CONVERT(int, @gvKJND) - 1))
SELECT @where = ' FROM GZ_Gz WHERE gsdm = ''' + REPLACE(@Gsdm, '''', '''''') + ''' AND lbdm = '''
    + REPLACE(@gvLBDM, '''', '''''') + ''' AND bmdm LIKE ''' + REPLACE(RTRIM(ISNULL(@gvBMDM, '')), '''', '''''') + '%'''
CREATE TABLE #v (zydm char(20) NOT NULL, zyxm char(40) NULL, now int NOT NULL, v numeric(16,2) NULL)
EXEC ('INSERT INTO #v SELECT zydm, zyxm, 1, ' + @col + @where + ' AND ffnd = ''' + REPLACE(@year, '''', '''''') + ''' AND ffcs = ' + CONVERT(varchar(10), @run))
IF @prun IS NOT NULL
    EXEC ('INSERT INTO #v SELECT zydm, zyxm, 0, ' + @col + @where + ' AND ffnd = ''' + REPLACE(@pyear, '''', '''''') + ''' AND ffcs = ' + CONVERT(varchar(10), @prun))
SELECT zydm, MAX(zyxm) AS zyxm, SUM(CASE WHEN now = 0 THEN ISNULL(v, 0) ELSE 0 END) AS sygz,
    SUM(CASE WHEN now = 1 THEN ISNULL(v, 0) ELSE 0 END) AS bygz INTO #e FROM #v GROUP BY zydm
SELECT zydm, zyxm, sygz, bygz, bygz - sygz AS cegz, 0 AS w FROM #e
UNION ALL
SELECT CHAR(255), '合计', ISNULL(SUM(sygz), 0), ISNULL(SUM(bygz), 0), ISNULL(SUM(bygz - sygz), 0), 1 FROM #e
ORDER BY w, zydm
GO

CREATE PROCEDURE GZSP_GZHZBDB @Gsdm varchar(12), @gvKJND char(4), @BJCX varchar(10), @CZYID varchar(10),
    @SJQXFX varchar(20), @gvLBDM char(2), @gvBMDM varchar(12)
AS
-- Per number item of the pay category, in item order: its total in the run before (SYJS), the
-- increases (BYDR) and decreases (BYDC) of the employees against it, and its total in the pay
-- run (BYJS).
SET NOCOUNT ON
DECLARE @run int, @year char(4), @pyear char(4), @prun int, @where varchar(400), @col varchar(10)
IF @Gsdm IS NULL OR @Gsdm = '_' SELECT @Gsdm = ''
DECLARE @name char(20), @gzdm int
SELECT @run = CONVERT(int, @BJCX), @year = @gvKJND
IF @run > 1
    SELECT @pyear = @gvKJND, @prun = @run - 1
ELSE
    SELECT @pyear = CONVERT(char(4), CONVERT(int, @gvKJND) - 1),
        @prun = (SELECT MAX(ffcs) FROM GZ_Gz WHERE gsdm = @Gsdm AND lbdm = @gvLBDM
                 AND ffnd = CONVERT(char(4), CONVERT(int, @gvKJND) - 1))
SELECT @where = ' FROM GZ_Gz WHERE gsdm = ''' + REPLACE(@Gsdm, '''', '''''') + ''' AND lbdm = '''
    + REPLACE(@gvLBDM, '''', '''''') + ''' AND bmdm LIKE ''' + REPLACE(RTRIM(ISNULL(@gvBMDM, '')), '''', '''''') + '%'''
CREATE TABLE #rows (gzdm int NOT NULL, name char(20) NULL, SYJS numeric(16,2) NULL, BYDR numeric(16,2) NULL,
    BYDC numeric(16,2) NULL, BYJS numeric(16,2) NULL)
CREATE TABLE #v (zydm char(20) NOT NULL, zyxm char(40) NULL, now int NOT NULL, v numeric(16,2) NULL)
DECLARE items CURSOR LOCAL FOR
    SELECT gzdm, name, RTRIM(FieldName) FROM GZ_Ysgzx
    WHERE gsdm = @Gsdm AND lbdm = @gvLBDM AND FieldType = 'N' ORDER BY gzdm
OPEN items
FETCH NEXT FROM items INTO @gzdm, @name, @col
WHILE @@fetch_status = 0
BEGIN
    DELETE #v
    EXEC ('INSERT INTO #v SELECT zydm, zyxm, 1, ' + @col + @where + ' AND ffnd = ''' + REPLACE(@year, '''', '''''') + ''' AND ffcs = ' + CONVERT(varchar(10), @run))
    IF @prun IS NOT NULL
        EXEC ('INSERT INTO #v SELECT zydm, zyxm, 0, ' + @col + @where + ' AND ffnd = ''' + REPLACE(@pyear, '''', '''''') + ''' AND ffcs = ' + CONVERT(varchar(10), @prun))
    SELECT zydm, SUM(CASE WHEN now = 0 THEN ISNULL(v, 0) ELSE 0 END) AS p,
        SUM(CASE WHEN now = 1 THEN ISNULL(v, 0) ELSE 0 END) AS c INTO #e FROM #v GROUP BY zydm
    INSERT INTO #rows
    SELECT @gzdm, @name, SUM(p), SUM(CASE WHEN c > p THEN c - p ELSE 0 END), SUM(CASE WHEN c < p THEN p - c ELSE 0 END), SUM(c)
    FROM #e
    DROP TABLE #e
    FETCH NEXT FROM items INTO @gzdm, @name, @col
END
CLOSE items
DEALLOCATE items
SELECT name, ISNULL(SYJS, 0) AS SYJS, ISNULL(BYDR, 0) AS BYDR, ISNULL(BYDC, 0) AS BYDC, ISNULL(BYJS, 0) AS BYJS
FROM #rows ORDER BY gzdm
GO

CREATE PROCEDURE gzsp_RYBDQKFZB @Gsdm varchar(12), @gvKJND char(4), @BJCX varchar(10), @CZYID varchar(10),
    @SJQXFX varchar(20), @gvLBDM char(2), @gvBMDM varchar(12)
AS
-- The employees whose gross or net pay total changed against the run before (those paid in only
-- one of the two among them), with both totals before, now and their differences, then a
-- total row (zydm the character 255) whose zyxm gives the number of employees.
SET NOCOUNT ON
DECLARE @run int, @year char(4), @pyear char(4), @prun int, @where varchar(400), @col varchar(10)
IF @Gsdm IS NULL OR @Gsdm = '_' SELECT @Gsdm = ''
SELECT @run = CONVERT(int, @BJCX), @year = @gvKJND
IF @run > 1
    SELECT @pyear = @gvKJND, @prun = @run - 1
ELSE
    SELECT @pyear = CONVERT(char(4), CONVERT(int, @gvKJND) - 1),
        @prun = (SELECT MAX(ffcs) FROM GZ_Gz WHERE gsdm = @Gsdm AND lbdm = @gvLBDM
                 AND ffnd = CONVERT(char(4), CONVERT(int, @gvKJND) - 1))
SELECT @where = ' FROM GZ_Gz WHERE gsdm = ''' + REPLACE(@Gsdm, '''', '''''') + ''' AND lbdm = '''
    + REPLACE(@gvLBDM, '''', '''''') + ''' AND bmdm LIKE ''' + REPLACE(RTRIM(ISNULL(@gvBMDM, '')), '''', '''''') + '%'''
CREATE TABLE #v (zydm char(20) NOT NULL, zyxm char(40) NULL, now int NOT NULL, yf numeric(16,2) NULL,
    sf numeric(16,2) NULL)
EXEC ('INSERT INTO #v SELECT zydm, zyxm, 1, ' + 'yfhj, sfhj' + @where + ' AND ffnd = ''' + REPLACE(@year, '''', '''''') + ''' AND ffcs = ' + CONVERT(varchar(10), @run))
IF @prun IS NOT NULL
    EXEC ('INSERT INTO #v SELECT zydm, zyxm, 0, ' + 'yfhj, sfhj' + @where + ' AND ffnd = ''' + REPLACE(@pyear, '''', '''''') + ''' AND ffcs = ' + CONVERT(varchar(10), @prun))
SELECT zydm, MAX(zyxm) AS zyxm,
    SUM(CASE WHEN now = 0 THEN ISNULL(yf, 0) ELSE 0 END) AS syyfhj, SUM(CASE WHEN now = 1 THEN ISNULL(yf, 0) ELSE 0 END) AS byyfhj,
    SUM(CASE WHEN now = 0 THEN ISNULL(sf, 0) ELSE 0 END) AS sysfhj, SUM(CASE WHEN now = 1 THEN ISNULL(sf, 0) ELSE 0 END) AS bysfhj,
    SUM(CASE WHEN now = 0 THEN 1 ELSE 0 END) AS paidbefore, SUM(CASE WHEN now = 1 THEN 1 ELSE 0 END) AS paidnow
INTO #e FROM #v GROUP BY zydm
DELETE #e WHERE paidbefore > 0 AND paidnow > 0 AND syyfhj = byyfhj AND sysfhj = bysfhj
SELECT zydm, zyxm, syyfhj, byyfhj, byyfhj - syyfhj AS yfhjce, sysfhj, bysfhj, bysfhj - sysfhj AS sfhjce, 0 AS w FROM #e
UNION ALL
SELECT CHAR(255), CONVERT(varchar(10), COUNT(*)) + '人', ISNULL(SUM(syyfhj), 0), ISNULL(SUM(byyfhj), 0),
    ISNULL(SUM(byyfhj - syyfhj), 0), ISNULL(SUM(sysfhj), 0), ISNULL(SUM(bysfhj), 0), ISNULL(SUM(bysfhj - sysfhj), 0), 1 FROM #e
ORDER BY w, zydm
GO
