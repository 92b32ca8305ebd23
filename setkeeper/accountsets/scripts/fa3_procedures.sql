-- The fixed-asset procedures of the foreign-investment edition, those of the standard set
-- that its reports call. Each object stands in a block between a line
-- "/* name BEGIN*/" and a line "/* name END*/"; the creation runs every block as one batch, and
-- the GO lines let isql run the file as it is.
--
-- The card table holds only the present state of each card; the change records FA_Bdd and the
-- depreciation and workload tables FA_Zjfp and FA_Gzl hold everything booked since. A card as
-- it stood at a past period is its present row corrected over the records dated after the
-- period: a kind's value then is the before-value of the card's first record of that kind
-- in the window (smallest running number), or the present value corrected by the differences
-- of all its records. Dates are texts, yyyymmdd, periods yyyymm. The card procedures copy the
-- selected cards into #kp and correct them with one statement per kind of change.

/* FA_GDSumData BEGIN*/
CREATE PROCEDURE FA_GDSumData @FindDate char(8), @gsdm varchar(12), @lbdm varchar(40), @bmdm varchar(40), @gddm varchar(40), @sh char(1)
AS
-- Totals as at a day of the company's cards ('1' audited ones, '0' all) that were in use then:
-- cost, accumulated depreciation (without the depreciation from the day's month on), salvage
-- value, the number of cards and the depreciation of the day's month. Category and department
-- match as prefixes; the asset code exactly or as the caller's pattern.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30)
DECLARE @ym char(6), @day char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @FindDate IS NULL OR @FindDate NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @FindDate)
    RETURN
END
SELECT @day = @FindDate, @ym = LEFT(@FindDate, 6)
IF @ym IS NULL OR @ym NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@ym, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @ym)
    RETURN
END
SELECT @year = LEFT(@ym, 4), @month = CONVERT(int, RIGHT(@ym, 2))
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sh = '0' OR k.ysh = '1') AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @ym)
  AND ISNULL(k.ksrq, '') < @day
  AND (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%') AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
  AND (ISNULL(@gddm, '') IN ('', '%') OR k.gddm LIKE @gddm)
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdqnr, b.bdhnr
INTO #bd FROM FA_Bdd b, #kp k
WHERE b.gsdm = @gsdm AND b.gddm = k.gddm AND b.ysh = '1' AND b.bdrq > @day
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #first FROM #bd GROUP BY gddm, kind
SELECT gddm, kind, SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) AS back INTO #sum
FROM #bd WHERE kind IN ('Z', 'L', 'G', 'C') GROUP BY gddm, kind
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @ym AND b.bdrq < @day)
CREATE TABLE #zj (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month - 1
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #zj (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ' FROM FA_Zjfp z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #zj d WHERE d.gddm = #kp.gddm
UPDATE #kp SET yzje = 0, yzjl = 0
UPDATE #kp SET yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0) FROM #zj d WHERE d.gddm = #kp.gddm
SELECT ISNULL(SUM(yz), 0) AS yz, ISNULL(SUM(ljzj), 0) AS ljzj, ISNULL(SUM(jcz), 0) AS jcz, COUNT(*) AS sl,
    ISNULL(SUM(yzje), 0) AS yzje FROM #kp
/* FA_GDSumData END*/
GO

/* FAGDDATA BEGIN*/
CREATE PROCEDURE FAGDDATA @gddm varchar(40), @gsdm varchar(12), @Fdate char(8)
AS
-- One card's cost, accumulated depreciation and salvage value as at a day, over its changes
-- dated after the day, audited or not.
SET NOCOUNT ON
DECLARE @day char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @day = @Fdate
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.gddm = @gddm
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdqnr, b.bdhnr
INTO #bd FROM FA_Bdd b, #kp k
WHERE b.gsdm = @gsdm AND b.gddm = k.gddm AND b.bdrq > @day
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #first FROM #bd GROUP BY gddm, kind
SELECT gddm, kind, SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) AS back INTO #sum
FROM #bd WHERE kind IN ('Z', 'L', 'G', 'C') GROUP BY gddm, kind
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
SELECT gddm, yz, ljzj, jcz, 0 AS w FROM #kp
/* FAGDDATA END*/
GO

