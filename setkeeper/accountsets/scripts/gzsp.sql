-- The payroll procedures of an account set, in batches ended by GO lines. Among them the
-- payroll's usage checks of shared codes: the general ledger's guarded deletions call each
-- gzsp_del* check that exists with the company, the code and a result that names the payroll
-- table still using the code (empty: none). The change reports compare a pay run with the one
-- before it: the run before in the same year, or the year's first run with the last run of
-- the year before. Their department filter takes the department and those below it, and
-- they show only the pay rows that the operator's data rights allow (gzsp_SJQXTJ).

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delbmdm' AND type = 'P')
    DROP PROCEDURE gzsp_delbmdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delzydm' AND type = 'P')
    DROP PROCEDURE gzsp_delzydm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delkmdm' AND type = 'P')
    DROP PROCEDURE gzsp_delkmdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delpzlxdm' AND type = 'P')
    DROP PROCEDURE gzsp_delpzlxdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delfzdm' AND type = 'P')
    DROP PROCEDURE gzsp_delfzdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_SJQXTJ' AND type = 'P')
    DROP PROCEDURE gzsp_SJQXTJ
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_yskmdwhzb' AND type = 'P')
    DROP PROCEDURE gzsp_yskmdwhzb
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_GZYDFX' AND type = 'P')
    DROP PROCEDURE gzsp_GZYDFX
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'GZSP_GZHZBDB' AND type = 'P')
    DROP PROCEDURE GZSP_GZHZBDB
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_RYBDQKFZB' AND type = 'P')
    DROP PROCEDURE gzsp_RYBDQKFZB
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'GZVIEW_BMGZXMSZ' AND type = 'V')
    DROP VIEW GZVIEW_BMGZXMSZ
GO

-- The wage items chosen for each department with the department's and the item's names: one
-- row per row of GZ_BMGZXMSZ, the names empty where the department or the item is gone.
CREATE VIEW GZVIEW_BMGZXMSZ AS
SELECT s.gsdm, s.lbdm, s.bmdm, ISNULL(b.bmmc, '') AS bmmc, s.gzdm, ISNULL(x.name, '') AS name
FROM GZ_BMGZXMSZ s
LEFT JOIN PubBmxx b ON b.gsdm = s.gsdm AND b.bmdm = s.bmdm
LEFT JOIN GZ_Ysgzx x ON x.gsdm = s.gsdm AND x.lbdm = s.lbdm AND x.gzdm = s.gzdm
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

CREATE PROCEDURE gzsp_delfzdm @gsdm varchar(12), @lbdm char(1), @fzdm char(12), @result varchar(30) OUTPUT
AS
-- An auxiliary item is in use while the payroll names it: the budget subjects (kind 4) of pay
-- records, employees, employee changes and pay audits.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ''
IF @lbdm = '4'
BEGIN
    IF EXISTS (SELECT * FROM GZ_Gz WHERE gsdm = @gsdm AND yskmdm = @fzdm) SELECT @result = 'GZ_Gz'
    ELSE IF EXISTS (SELECT * FROM GZ_Zyxx WHERE gsdm = @gsdm AND yskmdm = @fzdm) SELECT @result = 'GZ_Zyxx'
    ELSE IF EXISTS (SELECT * FROM GZ_Zyxxbd WHERE gsdm = @gsdm AND yskmdm = @fzdm) SELECT @result = 'GZ_Zyxxbd'
    ELSE IF EXISTS (SELECT * FROM GZ_GzSH WHERE gsdm = @gsdm AND yskmdm = @fzdm) SELECT @result = 'GZ_GzSH'
END
GO

CREATE PROCEDURE gzsp_SJQXTJ @CZYID varchar(10), @SJQXFX varchar(20), @cond varchar(600) OUTPUT
AS
-- The operator's data rights over pay rows, as a condition to add to a WHERE clause: for each
-- kind (department '0' on bmdm, employee '2' on zydm, employee type 'L' on lxdm, the three
-- characters of @SJQXFX in that order) the operator's GL_Qxkz rows of the kind list the codes
-- allowed when the kind's character is '0', else the codes excluded. An operator without rows
-- of a kind sees none of it in the first mode and all of it in the second. An operator ID that
-- is not a number is refused, and @cond is then NULL.
SET NOCOUNT ON
DECLARE @id varchar(12), @modes varchar(3)
SELECT @id = LTRIM(RTRIM(@CZYID)), @modes = LEFT(ISNULL(@SJQXFX, '') + '111', 3)
IF @id IS NULL OR @id = '' OR @id LIKE '%[^0-9]%' OR LEN(@id) > 9
BEGIN
    SELECT @cond = NULL
    RAISERROR ('操作员%s不存在', 16, 1, @CZYID)
    RETURN
END
SELECT @cond =
    ' AND bmdm ' + CASE WHEN SUBSTRING(@modes, 1, 1) = '0' THEN '' ELSE 'NOT ' END
    + 'IN (SELECT Kzdm FROM GL_Qxkz WHERE UserID = ' + @id + ' AND Kzlx = ''0'')'
    + ' AND zydm ' + CASE WHEN SUBSTRING(@modes, 2, 1) = '0' THEN '' ELSE 'NOT ' END
    + 'IN (SELECT Kzdm FROM GL_Qxkz WHERE UserID = ' + @id + ' AND Kzlx = ''2'')'
    + ' AND lxdm ' + CASE WHEN SUBSTRING(@modes, 3, 1) = '0' THEN '' ELSE 'NOT ' END
    + 'IN (SELECT Kzdm FROM GL_Qxkz WHERE UserID = ' + @id + ' AND Kzlx = ''L'')'
GO

CREATE PROCEDURE gzsp_yskmdwhzb @GSDM varchar(12), @CZYID int, @gvLBDM char(2), @QYQX varchar(10),
    @CXcs1 varchar(10), @CXcs2 varchar(10), @showdata int, @YSKMFJ varchar(40), @SJQXFX varchar(20),
    @jbmaxlen int, @YSKM varchar(8000), @szdw varchar(8000), @CurFJ int, @IsMX int
AS
-- The number items of the pay category summed over a range of pay runs per budget subject and
-- department. A run is the year followed by the run number (20013: 2001, run 3). Subjects are
-- rolled up to the first @CurFJ levels of the scheme @YSKMFJ ("2-2-2"; the whole code when
-- @CurFJ is 0 or not less than the scheme's levels) and named after GL_Fzxzl (kind 4), else
-- after the pay records. @YSKM and @szdw list the subject and department codes to take, each
-- followed by ";", or read "全部". @IsMX 0 gives a row per subject and department, 1 a row per
-- subject with its departments summed (bmdm and bmmc empty). @showdata -1 leaves out the rows
-- whose items are all zero. Only the pay rows the operator's data rights allow are summed.
-- @QYQX is not used.
SET NOCOUNT ON
DECLARE @year1 int, @run1 int, @year2 int, @run2 int, @len int, @level int, @rest varchar(40),
    @at int, @rights varchar(600), @sums varchar(4000), @nonzero varchar(4000), @col varchar(10),
    @subjects varchar(8000), @departments varchar(8000), @company varchar(30), @dept varchar(60),
    @width varchar(10)
IF @GSDM IS NULL OR @GSDM = '_' SELECT @GSDM = ''
IF @CXcs1 IS NULL OR @CXcs2 IS NULL OR LEN(@CXcs1) < 5 OR LEN(@CXcs2) < 5
    OR @CXcs1 LIKE '%[^0-9]%' OR @CXcs2 LIKE '%[^0-9]%' OR LEN(@CXcs1) > 6 OR LEN(@CXcs2) > 6
BEGIN
    RAISERROR ('汇总期间%s至%s不对', 16, 1, @CXcs1, @CXcs2)
    RETURN
END
SELECT @year1 = CONVERT(int, LEFT(@CXcs1, 4)), @run1 = CONVERT(int, SUBSTRING(@CXcs1, 5, 2)),
    @year2 = CONVERT(int, LEFT(@CXcs2, 4)), @run2 = CONVERT(int, SUBSTRING(@CXcs2, 5, 2))
EXEC gzsp_SJQXTJ @CZYID, @SJQXFX, @rights OUTPUT
IF @rights IS NULL RETURN
-- The length of a subject code at the shown level.
SELECT @len = 0, @level = 0, @rest = LTRIM(RTRIM(ISNULL(@YSKMFJ, '')))
WHILE @rest <> '' AND (@CurFJ IS NULL OR @CurFJ <= 0 OR @level < @CurFJ)
BEGIN
    SELECT @at = CHARINDEX('-', @rest)
    IF @at = 0 SELECT @at = LEN(@rest) + 1
    IF SUBSTRING(@rest, 1, @at - 1) LIKE '%[^0-9]%' OR @at = 1
    BEGIN
        RAISERROR ('预算科目编码方案%s不对', 16, 1, @YSKMFJ)
        RETURN
    END
    SELECT @len = @len + CONVERT(int, SUBSTRING(@rest, 1, @at - 1)), @level = @level + 1,
        @rest = SUBSTRING(@rest, @at + 1, 40)
END
IF @rest = '' AND ISNULL(@jbmaxlen, 0) > @len SELECT @len = @jbmaxlen
IF @len <= 0 SELECT @len = 24
SELECT @width = CONVERT(varchar(10), @len)
-- One sum per number item that the pay records hold.
SELECT @sums = '', @nonzero = ''
DECLARE items CURSOR LOCAL FOR
    SELECT DISTINCT RTRIM(y.FieldName) FROM GZ_Ysgzx y, syscolumns c
    WHERE y.gsdm = @GSDM AND y.lbdm = @gvLBDM AND y.FieldType IN ('I', 'N')
    AND RTRIM(y.FieldName) <> 'ffcs' AND c.id = OBJECT_ID('GZ_Gz') AND c.name = RTRIM(y.FieldName)
    ORDER BY RTRIM(y.FieldName) DESC
OPEN items
FETCH NEXT FROM items INTO @col
WHILE @@fetch_status = 0
BEGIN
    SELECT @sums = @sums + ', SUM(' + @col + ') AS ' + @col,
        @nonzero = @nonzero + CASE WHEN @nonzero = '' THEN '' ELSE ' OR ' END + 'SUM(' + @col + ') <> 0'
    FETCH NEXT FROM items INTO @col
END
CLOSE items
DEALLOCATE items
SELECT @subjects = ISNULL(@YSKM, ''), @departments = ISNULL(@szdw, ''),
    @company = '''' + REPLACE(@GSDM, '''', '''''') + ''''
SELECT @dept = CASE WHEN @IsMX = 1 THEN ''''' AS bmdm, '''' AS bmmc' ELSE 'bmdm, MAX(bmmc) AS bmmc' END
EXEC ('SELECT LEFT(yskmdm, ' + @width + ') AS yskmdm, ISNULL(MAX(f.fzmc), MAX(yskmmc)) AS yskmmc, '
    + @dept + @sums
    + ' FROM GZ_Gz LEFT JOIN GL_Fzxzl f ON f.lbdm = ''4'' AND f.gsdm = ' + @company
    + ' AND f.fzdm = LEFT(GZ_Gz.yskmdm, ' + @width + ')'
    + ' WHERE GZ_Gz.gsdm = ' + @company + ' AND GZ_Gz.lbdm = ''' + REPLACE(@gvLBDM, '''', '''''') + ''''
    + ' AND CONVERT(int, ffnd) * 100 + ffcs BETWEEN ' + CONVERT(varchar(10), @year1 * 100 + @run1)
    + ' AND ' + CONVERT(varchar(10), @year2 * 100 + @run2)
    + CASE WHEN @subjects = '全部' THEN '' ELSE ' AND CHARINDEX('';'' + RTRIM(yskmdm) + '';'', '';'
        + REPLACE(@subjects, '''', '''''') + ''') > 0' END
    + CASE WHEN @departments = '全部' THEN '' ELSE ' AND CHARINDEX('';'' + RTRIM(bmdm) + '';'', '';'
        + REPLACE(@departments, '''', '''''') + ''') > 0' END
    + @rights
    + ' GROUP BY LEFT(yskmdm, ' + @width + ')' + CASE WHEN @IsMX = 1 THEN '' ELSE ', bmdm' END
    + CASE WHEN @showdata = -1 AND @nonzero <> '' THEN ' HAVING ' + @nonzero ELSE '' END
    + ' ORDER BY 1' + CASE WHEN @IsMX = 1 THEN '' ELSE ', 3' END)
GO

CREATE PROCEDURE gzsp_GZYDFX @Gsdm varchar(12), @gvKJND char(4), @BJCX varchar(10), @CZYID varchar(10),
    @SJQXFX varchar(20), @gvLBDM char(2), @gvBMDM varchar(12), @GZXMMC varchar(8)
AS
-- One pay item of every employee in the pay run and in the run before: sygz before, bygz now,
-- cegz the difference, then a total row (zydm the character 255). The item must be a number
-- item of the pay category.
SET NOCOUNT ON
DECLARE @run int, @year char(4), @pyear char(4), @prun int, @where varchar(1000), @col varchar(10),
    @rights varchar(600)
IF @Gsdm IS NULL OR @Gsdm = '_' SELECT @Gsdm = ''
-- The statement names the pay table's own column, never the text it was given.
SELECT @col = c.name FROM GZ_Ysgzx y, syscolumns c
WHERE y.gsdm = @Gsdm AND y.lbdm = @gvLBDM AND RTRIM(y.FieldName) = RTRIM(@GZXMMC) AND y.FieldType = 'N'
    AND c.id = OBJECT_ID('GZ_Gz') AND c.name = RTRIM(y.FieldName) AND c.name NOT LIKE '%[^A-Za-z0-9_]%'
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
EXEC gzsp_SJQXTJ @CZYID, @SJQXFX, @rights OUTPUT
IF @rights IS NULL RETURN
SELECT @where = @where + @rights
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
DECLARE @run int, @year char(4), @pyear char(4), @prun int, @where varchar(1000), @col varchar(10),
    @rights varchar(600)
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
EXEC gzsp_SJQXTJ @CZYID, @SJQXFX, @rights OUTPUT
IF @rights IS NULL RETURN
SELECT @where = @where + @rights
CREATE TABLE #rows (gzdm int NOT NULL, name char(20) NULL, SYJS numeric(16,2) NULL, BYDR numeric(16,2) NULL,
    BYDC numeric(16,2) NULL, BYJS numeric(16,2) NULL)
CREATE TABLE #v (zydm char(20) NOT NULL, zyxm char(40) NULL, now int NOT NULL, v numeric(16,2) NULL)
-- Each item by the pay table's own column of its name.
DECLARE items CURSOR LOCAL FOR
    SELECT y.gzdm, y.name, c.name FROM GZ_Ysgzx y, syscolumns c
    WHERE y.gsdm = @Gsdm AND y.lbdm = @gvLBDM AND y.FieldType = 'N' AND c.id = OBJECT_ID('GZ_Gz')
    AND c.name = RTRIM(y.FieldName) AND c.name NOT LIKE '%[^A-Za-z0-9_]%' ORDER BY y.gzdm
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
DECLARE @run int, @year char(4), @pyear char(4), @prun int, @where varchar(1000), @col varchar(10),
    @rights varchar(600)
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
EXEC gzsp_SJQXTJ @CZYID, @SJQXFX, @rights OUTPUT
IF @rights IS NULL RETURN
SELECT @where = @where + @rights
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
