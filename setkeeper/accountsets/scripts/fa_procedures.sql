-- The fixed-asset procedures of an account set. Each object stands in a block between its
-- BEGIN and END marker comments; the creation runs every block as one batch, and the GO lines
-- let isql run the file as it is.
--
-- The card table holds only the present state of each card; the change records FA_Bdd and the
-- depreciation and workload tables FA_Zjfp and FA_Gzl hold everything booked since. A card as
-- it stood at a past period is its present row corrected over the records dated after the
-- period: a kind's value then is the before-value of the card's first record of that kind
-- in the window (smallest running number), or the present value corrected by the differences
-- of all its records. Dates are texts, yyyymmdd, periods yyyymm. The card procedures copy the
-- selected cards into #kp, have fa_KPLaterChanges gather the records of the window and correct
-- the cards with one statement per kind of change.

/* fa_KPLaterChanges BEGIN*/
CREATE PROCEDURE fa_KPLaterChanges @gsdm varchar(12), @after char(8), @audited char(1)
AS
-- The change records dated after the day @after of the cards in the caller's #kp, audited ones
-- ('1') or all ('0'), into the caller's empty #bd (kind 'J' counts as the cost 'Z'); each card's
-- first record of each kind into #first, the sum of before less after of each amount kind into
-- #sum; then their indexes (the tables are filled bare, which is quicker).
-- The caller takes them back to see its cards as they stood on that day. A reduced card keeps
-- its accumulated depreciation: the system's own record of the reduction is no change to take
-- back.
SET NOCOUNT ON
INSERT INTO #bd (bddbh, gddm, kind, bdqnr, bdhnr)
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END, b.bdqnr, b.bdhnr
FROM FA_Bdd b, #kp k
WHERE b.gsdm = @gsdm AND b.gddm = k.gddm AND (@audited = '0' OR b.ysh = '1') AND b.bdrq > @after
  AND NOT (b.bdlx = 'L' AND RTRIM(ISNULL(b.bmyy, '')) = '资产减少(系统)')
INSERT INTO #first (gddm, kind, bddbh) SELECT gddm, kind, MIN(bddbh) FROM #bd GROUP BY gddm, kind
INSERT INTO #sum (gddm, kind, back)
SELECT gddm, kind, SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr))
FROM #bd WHERE kind IN ('Z', 'L', 'G', 'C') GROUP BY gddm, kind
CREATE INDEX i_bd ON #bd (bddbh)
CREATE INDEX i_first ON #first (gddm, kind)
CREATE INDEX i_sum ON #sum (gddm, kind)
/* fa_KPLaterChanges END*/
GO

/* fa_RestKPdata BEGIN*/
CREATE PROCEDURE fa_RestKPdata @gsdm varchar(12), @sYM char(6)
AS
-- The company's audited cards as they stood at the end of the period: cards retired before it or
-- started after it are left out; the cost, accumulated depreciation, salvage value, departments,
-- usage state and category are taken back over the changes dated after it and the depreciation
-- booked after it; a card reduced in the period has cost and depreciation 0. The month's
-- depreciation amount and rate come from FA_Zjfp.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8), @oneyear int
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + '99'
-- When no year after this one has depreciation rows, the card's one row of the year comes with
-- the copy: the month's amount and rate, and the year's and the months' sums (later, upto) that
-- take the accumulated depreciation to the period's end in the final select. Otherwise the rows
-- from the year on are grouped by card and correct #kp below.
SELECT @oneyear = CASE WHEN EXISTS (SELECT * FROM FA_Zjfp WHERE gsdm = @gsdm AND kjnd > @year) THEN 0 ELSE 1 END
SELECT kpbh, k.gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg,
    CONVERT(numeric(16,2), ISNULL(CASE @month WHEN 1 THEN z.zj01 WHEN 2 THEN z.zj02 WHEN 3 THEN z.zj03 WHEN 4 THEN z.zj04 WHEN 5 THEN z.zj05 WHEN 6 THEN z.zj06 WHEN 7 THEN z.zj07 WHEN 8 THEN z.zj08 WHEN 9 THEN z.zj09 WHEN 10 THEN z.zj10 WHEN 11 THEN z.zj11 ELSE z.zj12 END, 0)) AS yzje,
    CONVERT(float, ISNULL(CASE @month WHEN 1 THEN z.zjl01 WHEN 2 THEN z.zjl02 WHEN 3 THEN z.zjl03 WHEN 4 THEN z.zjl04 WHEN 5 THEN z.zjl05 WHEN 6 THEN z.zjl06 WHEN 7 THEN z.zjl07 WHEN 8 THEN z.zjl08 WHEN 9 THEN z.zjl09 WHEN 10 THEN z.zjl10 WHEN 11 THEN z.zjl11 ELSE z.zjl12 END, 0)) AS yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc,
    CONVERT(float, CASE WHEN z.gddm IS NULL THEN NULL ELSE ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0) END) AS later,
    CONVERT(float, CASE WHEN z.gddm IS NULL THEN NULL ELSE 0 + ISNULL(z.zj01, 0) + CASE WHEN @month >= 2 THEN ISNULL(z.zj02, 0) ELSE 0 END + CASE WHEN @month >= 3 THEN ISNULL(z.zj03, 0) ELSE 0 END + CASE WHEN @month >= 4 THEN ISNULL(z.zj04, 0) ELSE 0 END + CASE WHEN @month >= 5 THEN ISNULL(z.zj05, 0) ELSE 0 END + CASE WHEN @month >= 6 THEN ISNULL(z.zj06, 0) ELSE 0 END + CASE WHEN @month >= 7 THEN ISNULL(z.zj07, 0) ELSE 0 END + CASE WHEN @month >= 8 THEN ISNULL(z.zj08, 0) ELSE 0 END + CASE WHEN @month >= 9 THEN ISNULL(z.zj09, 0) ELSE 0 END + CASE WHEN @month >= 10 THEN ISNULL(z.zj10, 0) ELSE 0 END + CASE WHEN @month >= 11 THEN ISNULL(z.zj11, 0) ELSE 0 END + CASE WHEN @month >= 12 THEN ISNULL(z.zj12, 0) ELSE 0 END END) AS upto
INTO #kp FROM FA_Kp k LEFT JOIN FA_Zjfp z ON @oneyear = 1 AND z.gsdm = @gsdm AND z.gddm = k.gddm AND z.kjnd = @year
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
-- The year's rows are grouped whole: only for cards to correct.
IF @oneyear = 0 AND EXISTS (SELECT * FROM #kp)
EXEC ('UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0), yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0)'
    + ' FROM (SELECT z.gddm, CONVERT(float, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0))) AS later,'
    + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END)) AS upto,'
    + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)) AS cur'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END) AS rate'
    + ' FROM FA_Zjfp z WHERE z.gsdm = ''' + @gsdq + ''' AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm) d WHERE d.gddm = #kp.gddm')
UPDATE #kp SET yz = 0, ljzj = 0, later = NULL FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET sybmdm = t.bmdm, sybm = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'U' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET zkdm = t.zkdm, zkmc = t.zkmc FROM #first f, #bd b, FA_Syzk t
WHERE f.gddm = #kp.gddm AND f.kind = 'S' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.zkdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ISNULL(CONVERT(numeric(16,2), ljzj - later + upto), ljzj) AS ljzj, jcz, gdgg, yzje, yzjl
FROM #kp ORDER BY gddm
/* fa_RestKPdata END*/
GO

/* fa_KPBalances BEGIN*/
CREATE PROCEDURE fa_KPBalances @gsdm varchar(12), @sYM char(6), @gddm varchar(40) = NULL
AS
-- Of the cards fa_RestKPdata gives for the same period, in the same order, only the code,
-- category, department, cost and accumulated depreciation (gddm, lbdm, bmdm, yz, ljzj), the
-- codes without their trailing blanks, taken the same way over a narrow work table: what a
-- ledger's balances at the end of a month need of each card. With @gddm, only the card of that
-- code (a one-card ledger's opening).
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8), @oneyear int
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + '99'
SELECT @oneyear = CASE WHEN EXISTS (SELECT * FROM FA_Zjfp WHERE gsdm = @gsdm AND kjnd > @year) THEN 0 ELSE 1 END
SELECT k.gddm, lbdm, bmdm, yz, ljzj,
    CONVERT(float, CASE WHEN z.gddm IS NULL THEN NULL ELSE ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0) END) AS later,
    CONVERT(float, CASE WHEN z.gddm IS NULL THEN NULL ELSE 0 + ISNULL(z.zj01, 0) + CASE WHEN @month >= 2 THEN ISNULL(z.zj02, 0) ELSE 0 END + CASE WHEN @month >= 3 THEN ISNULL(z.zj03, 0) ELSE 0 END + CASE WHEN @month >= 4 THEN ISNULL(z.zj04, 0) ELSE 0 END + CASE WHEN @month >= 5 THEN ISNULL(z.zj05, 0) ELSE 0 END + CASE WHEN @month >= 6 THEN ISNULL(z.zj06, 0) ELSE 0 END + CASE WHEN @month >= 7 THEN ISNULL(z.zj07, 0) ELSE 0 END + CASE WHEN @month >= 8 THEN ISNULL(z.zj08, 0) ELSE 0 END + CASE WHEN @month >= 9 THEN ISNULL(z.zj09, 0) ELSE 0 END + CASE WHEN @month >= 10 THEN ISNULL(z.zj10, 0) ELSE 0 END + CASE WHEN @month >= 11 THEN ISNULL(z.zj11, 0) ELSE 0 END + CASE WHEN @month >= 12 THEN ISNULL(z.zj12, 0) ELSE 0 END END) AS upto
INTO #kp FROM FA_Kp k LEFT JOIN FA_Zjfp z ON @oneyear = 1 AND z.gsdm = @gsdm AND z.gddm = k.gddm AND z.kjnd = @year
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
  AND (@gddm IS NULL OR k.gddm = @gddm)
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
-- A period before the first card (a ledger's opening at the start of the books) has none to take back.
IF EXISTS (SELECT * FROM #kp)
    EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
IF @oneyear = 0 AND EXISTS (SELECT * FROM #kp)
EXEC ('UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0)'
    + ' FROM (SELECT z.gddm, CONVERT(float, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0))) AS later,'
    + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END)) AS upto'
    + ' FROM FA_Zjfp z WHERE z.gsdm = ''' + @gsdq + ''' AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm) d WHERE d.gddm = #kp.gddm')
UPDATE #kp SET yz = 0, ljzj = 0, later = NULL FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM
UPDATE #kp SET bmdm = t.bmdm FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
SELECT RTRIM(gddm) AS gddm, RTRIM(lbdm) AS lbdm, RTRIM(bmdm) AS bmdm, yz, ISNULL(CONVERT(numeric(16,2), ljzj - later + upto), ljzj) AS ljzj
FROM #kp ORDER BY gddm
/* fa_KPBalances END*/
GO

/* fa_KPZJdata BEGIN*/
CREATE PROCEDURE fa_KPZJdata @gsdm varchar(12), @sYM char(6), @lbdm varchar(40), @bmdm varchar(40), @sType char(1)
AS
-- The company's cards ('Y' audited ones, 'N' all) as they stood at the end of the period, with
-- the month's depreciation and workload; the filters match the department and category the
-- card had then, as prefixes.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8), @oneyear int
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + '99'
-- When no year after this one has depreciation rows, the card's one row of the year comes with
-- the copy: the month's amount and rate, and the year's and the months' sums (later, upto) that
-- take the accumulated depreciation to the period's end in the final select. Otherwise the rows
-- from the year on are grouped by card and correct #kp below.
SELECT @oneyear = CASE WHEN EXISTS (SELECT * FROM FA_Zjfp WHERE gsdm = @gsdm AND kjnd > @year) THEN 0 ELSE 1 END
SELECT kpbh, k.gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg,
    CONVERT(numeric(16,2), ISNULL(CASE @month WHEN 1 THEN z.zj01 WHEN 2 THEN z.zj02 WHEN 3 THEN z.zj03 WHEN 4 THEN z.zj04 WHEN 5 THEN z.zj05 WHEN 6 THEN z.zj06 WHEN 7 THEN z.zj07 WHEN 8 THEN z.zj08 WHEN 9 THEN z.zj09 WHEN 10 THEN z.zj10 WHEN 11 THEN z.zj11 ELSE z.zj12 END, 0)) AS yzje,
    CONVERT(float, ISNULL(CASE @month WHEN 1 THEN z.zjl01 WHEN 2 THEN z.zjl02 WHEN 3 THEN z.zjl03 WHEN 4 THEN z.zjl04 WHEN 5 THEN z.zjl05 WHEN 6 THEN z.zjl06 WHEN 7 THEN z.zjl07 WHEN 8 THEN z.zjl08 WHEN 9 THEN z.zjl09 WHEN 10 THEN z.zjl10 WHEN 11 THEN z.zjl11 ELSE z.zjl12 END, 0)) AS yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc,
    CONVERT(float, CASE WHEN z.gddm IS NULL THEN NULL ELSE ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0) END) AS later,
    CONVERT(float, CASE WHEN z.gddm IS NULL THEN NULL ELSE 0 + ISNULL(z.zj01, 0) + CASE WHEN @month >= 2 THEN ISNULL(z.zj02, 0) ELSE 0 END + CASE WHEN @month >= 3 THEN ISNULL(z.zj03, 0) ELSE 0 END + CASE WHEN @month >= 4 THEN ISNULL(z.zj04, 0) ELSE 0 END + CASE WHEN @month >= 5 THEN ISNULL(z.zj05, 0) ELSE 0 END + CASE WHEN @month >= 6 THEN ISNULL(z.zj06, 0) ELSE 0 END + CASE WHEN @month >= 7 THEN ISNULL(z.zj07, 0) ELSE 0 END + CASE WHEN @month >= 8 THEN ISNULL(z.zj08, 0) ELSE 0 END + CASE WHEN @month >= 9 THEN ISNULL(z.zj09, 0) ELSE 0 END + CASE WHEN @month >= 10 THEN ISNULL(z.zj10, 0) ELSE 0 END + CASE WHEN @month >= 11 THEN ISNULL(z.zj11, 0) ELSE 0 END + CASE WHEN @month >= 12 THEN ISNULL(z.zj12, 0) ELSE 0 END END) AS upto
INTO #kp FROM FA_Kp k LEFT JOIN FA_Zjfp z ON @oneyear = 1 AND z.gsdm = @gsdm AND z.gddm = k.gddm AND z.kjnd = @year
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1')) AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
-- The year's rows are grouped whole: only for cards to correct.
IF @oneyear = 0 AND EXISTS (SELECT * FROM #kp)
EXEC ('UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0), yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0)'
    + ' FROM (SELECT z.gddm, CONVERT(float, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0))) AS later,'
    + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END)) AS upto,'
    + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)) AS cur'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END) AS rate'
    + ' FROM FA_Zjfp z WHERE z.gsdm = ''' + @gsdq + ''' AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm) d WHERE d.gddm = #kp.gddm')
CREATE TABLE #gz (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #gz (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(gzl01, 0) + ISNULL(gzl02, 0) + ISNULL(gzl03, 0) + ISNULL(gzl04, 0) + ISNULL(gzl05, 0) + ISNULL(gzl06, 0) + ISNULL(gzl07, 0) + ISNULL(gzl08, 0) + ISNULL(gzl09, 0) + ISNULL(gzl10, 0) + ISNULL(gzl11, 0) + ISNULL(gzl12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', 0'
    + ' FROM FA_Gzl z WHERE z.gsdm = ''' + @gsdq + ''' AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_gz ON #gz (gddm)
UPDATE #kp SET ljgzl = ljgzl - ISNULL(d.later, 0) + ISNULL(d.upto, 0), ygzl = ISNULL(d.cur, 0) FROM #gz d WHERE d.gddm = #kp.gddm
UPDATE #kp SET yz = 0, ljzj = 0, later = NULL FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM
UPDATE #kp SET gzzl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'G' AND b.bddbh = f.bddbh
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET sybmdm = t.bmdm, sybm = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'U' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET zkdm = t.zkdm, zkmc = t.zkmc FROM #first f, #bd b, FA_Syzk t
WHERE f.gddm = #kp.gddm AND f.kind = 'S' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.zkdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
-- A code is a prefix taken as it stands: its "%" and "_" match only themselves.
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ISNULL(CONVERT(numeric(16,2), ljzj - later + upto), ljzj) AS ljzj, jcz, gzzl, ljgzl,
    yzje AS yzj, yzjl, ygzl
FROM #kp WHERE (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR LEFT(bmdm, LEN(RTRIM(@bmdm))) = RTRIM(@bmdm)) AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR LEFT(lbdm, LEN(RTRIM(@lbdm))) = RTRIM(@lbdm)) ORDER BY gddm
/* fa_KPZJdata END*/
GO

/* fa_KPMonthFigures BEGIN*/
CREATE PROCEDURE fa_KPMonthFigures @gsdm varchar(12), @sYM char(6), @lbdm varchar(40), @bmdm varchar(40), @sType char(1)
AS
-- Of the cards fa_KPZJdata gives for the same period and filters, only the code, name, cost,
-- accumulated depreciation, salvage value and the month's depreciation amount and rate (gddm,
-- gdmc, yz, ljzj, jcz, yzj, yzjl), taken the same way over a narrow work table: what a report
-- of the month's depreciation beside the month before needs of each.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + '99'
SELECT gddm, gdmc, lbdm, bmdm, yz, ljzj, jcz, CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1')) AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
-- The year's rows are grouped whole: only for cards to correct.
IF EXISTS (SELECT * FROM #kp)
EXEC ('UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0), yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0)'
    + ' FROM (SELECT z.gddm, CONVERT(float, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0))) AS later,'
    + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END)) AS upto,'
    + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)) AS cur'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END) AS rate'
    + ' FROM FA_Zjfp z WHERE z.gsdm = ''' + @gsdq + ''' AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm) d WHERE d.gddm = #kp.gddm')
UPDATE #kp SET yz = 0, ljzj = 0 FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
SELECT gddm, gdmc, yz, ljzj, jcz, yzje AS yzj, yzjl
FROM #kp WHERE (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR LEFT(bmdm, LEN(RTRIM(@bmdm))) = RTRIM(@bmdm)) AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR LEFT(lbdm, LEN(RTRIM(@lbdm))) = RTRIM(@lbdm)) ORDER BY gddm
/* fa_KPMonthFigures END*/
GO

/* fa_KPTwoPeriodFigures BEGIN*/
CREATE PROCEDURE fa_KPTwoPeriodFigures @gsdm varchar(12), @sYM char(6), @lbdm varchar(40), @bmdm varchar(40), @sType char(1), @sYM0 char(6), @sFilter0 char(1)
AS
-- fa_KPMonthFigures of the period @sYM beside those of another period @sYM0, over one work
-- table: a row for each card among either period's cards, bq = '1' where it is among @sYM's
-- (gddm, gdmc, yz, ljzj, jcz, yzj, yzjl), sq = '1' where among @sYM0's (yz0, ljzj0, yzj0,
-- yzjl0); the figures of a period the card is not among are NULL. @sYM0's cards pass the same
-- codes, as of that period, with @sFilter0 = '1', and all of them with '0'. Each period's
-- figures come from fa_KPMonthFigures's corrections, in the same order, on the period's own
-- columns, the depreciation rows of both periods read in one pass (below): what a report of
-- a month beside the month before, or beside the year's opening, needs of each card.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @year0 char(4), @month0 int, @from char(4), @first char(4), @last char(4), @i int, @upto varchar(600), @upto0 varchar(600), @gsdq varchar(30), @after char(8), @after0 char(8), @all varchar(600), @tail varchar(600), @tail0 varchar(600), @set varchar(2000)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
IF @sYM0 IS NULL OR @sYM0 NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM0, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM0)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2)), @year0 = LEFT(@sYM0, 4), @month0 = CONVERT(int, RIGHT(@sYM0, 2))
SELECT @after = @sYM + '99', @after0 = @sYM0 + '99', @from = CASE WHEN @year0 < @year THEN @year0 ELSE @year END
SELECT gddm, gdmc, lbdm, bmdm, yz, ljzj, jcz, CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl,
    lbdm AS lbdm0, bmdm AS bmdm0, yz AS yz0, ljzj AS ljzj0, CONVERT(numeric(16,2), 0) AS yzje0, CONVERT(float, 0) AS yzjl0,
    CASE WHEN (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM THEN '1' ELSE '0' END AS bq,
    CASE WHEN (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM0) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM0 THEN '1' ELSE '0' END AS sq
INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1'))
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM0)
  AND (LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM OR LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM0)
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
-- The changes after @sYM taken back on its columns, then those after @sYM0 on the others.
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
DELETE #bd
DELETE #first
DELETE #sum
DROP INDEX #bd.i_bd, #first.i_first, #sum.i_sum
EXEC fa_KPLaterChanges @gsdm, @after0, '1'
UPDATE #kp SET yz0 = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj0 = ljzj0 + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
UPDATE #kp SET bmdm0 = t.bmdm FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm0 = t.lbdm FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
-- The depreciation booked after each period is taken back and the month's amount and rate
-- taken from the rows of its year. Where the rows from the earlier period's year on are all
-- of one year, each card has one row at most, read by its key: a period of that year takes
-- back the months after it and has that row's month, an earlier period takes back the whole
-- year, a later one nothing. Otherwise the rows are grouped by card for both periods, a year
-- before a period's own counting nought in its sums. Both give the same accumulated
-- depreciation to the cent, the column's scale.
SELECT @first = MIN(kjnd), @last = MAX(kjnd) FROM FA_Zjfp WHERE gsdm = @gsdm AND kjnd >= @from
IF @first IS NOT NULL AND @first = @last AND EXISTS (SELECT * FROM #kp)
BEGIN
    SELECT @all = '0', @tail = '0', @tail0 = '0', @i = 1
    WHILE @i <= 12
    BEGIN
        SELECT @all = @all + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)',
            @tail = @tail + CASE WHEN @i > @month THEN ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)' ELSE '' END,
            @tail0 = @tail0 + CASE WHEN @i > @month0 THEN ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)' ELSE '' END,
            @i = @i + 1
    END
    SELECT @set = CASE WHEN @first = @year THEN 'ljzj = ljzj - (' + @tail + '), yzje = ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0), yzjl = ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0)'
        WHEN @first > @year THEN 'ljzj = ljzj - (' + @all + ')' ELSE '' END
    SELECT @set = @set + CASE WHEN @first < @year0 OR @set = '' THEN '' ELSE ', ' END
        + CASE WHEN @first = @year0 THEN 'ljzj0 = ljzj0 - (' + @tail0 + '), yzje0 = ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month0), 2) + ', 0), yzjl0 = ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month0), 2) + ', 0)'
        WHEN @first > @year0 THEN 'ljzj0 = ljzj0 - (' + @all + ')' ELSE '' END
    IF @set <> ''
    EXEC ('UPDATE #kp SET ' + @set + ' FROM FA_Zjfp z WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = #kp.gddm AND z.kjnd = ''' + @first + '''')
END
ELSE IF EXISTS (SELECT * FROM #kp)
BEGIN
    SELECT @all = 'ISNULL(z.zj01, 0)', @i = 2
    WHILE @i <= 12
    BEGIN
        SELECT @all = @all + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
    END
    SELECT @upto = '0', @i = 1
    WHILE @i <= @month
    BEGIN
        SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
    END
    SELECT @upto0 = '0', @i = 1
    WHILE @i <= @month0
    BEGIN
        SELECT @upto0 = @upto0 + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
    END
    EXEC ('UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0), yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0),'
        + ' ljzj0 = ljzj0 - ISNULL(d.later0, 0) + ISNULL(d.upto0, 0), yzje0 = ISNULL(d.cur0, 0), yzjl0 = ISNULL(d.rate0, 0)'
        + ' FROM (SELECT z.gddm, CONVERT(float, SUM(CASE WHEN z.kjnd >= ''' + @year + ''' THEN ' + @all + ' ELSE 0 END)) AS later,'
        + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END)) AS upto,'
        + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)) AS cur,'
        + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END) AS rate,'
        + ' CONVERT(float, SUM(CASE WHEN z.kjnd >= ''' + @year0 + ''' THEN ' + @all + ' ELSE 0 END)) AS later0,'
        + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year0 + ''' THEN ' + @upto0 + ' ELSE 0 END)) AS upto0,'
        + ' CONVERT(float, SUM(CASE WHEN z.kjnd = ''' + @year0 + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month0), 2) + ', 0) ELSE 0 END)) AS cur0,'
        + ' SUM(CASE WHEN z.kjnd = ''' + @year0 + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month0), 2) + ', 0) ELSE 0 END) AS rate0'
        + ' FROM FA_Zjfp z WHERE z.gsdm = ''' + @gsdq + ''' AND z.kjnd >= ''' + @from + ''' GROUP BY z.gddm) d WHERE d.gddm = #kp.gddm')
END
UPDATE #kp SET yz = 0, ljzj = 0 FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM
UPDATE #kp SET yz0 = 0, ljzj0 = 0 FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM0
-- A code is a prefix taken as it stands: its "%" and "_" match only themselves.
IF NOT (@bmdm IS NULL OR @bmdm IN ('', '%', '_')) OR NOT (@lbdm IS NULL OR @lbdm IN ('', '%', '_'))
UPDATE #kp SET
    bq = CASE WHEN bq = '1' AND (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR LEFT(bmdm, LEN(RTRIM(@bmdm))) = RTRIM(@bmdm)) AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR LEFT(lbdm, LEN(RTRIM(@lbdm))) = RTRIM(@lbdm)) THEN '1' ELSE '0' END,
    sq = CASE WHEN sq = '1' AND (@sFilter0 = '0' OR ((@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR LEFT(bmdm0, LEN(RTRIM(@bmdm))) = RTRIM(@bmdm)) AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR LEFT(lbdm0, LEN(RTRIM(@lbdm))) = RTRIM(@lbdm)))) THEN '1' ELSE '0' END
SELECT gddm, gdmc, bq, sq, CASE WHEN bq = '1' THEN yz END AS yz, CASE WHEN bq = '1' THEN ljzj END AS ljzj,
    CASE WHEN bq = '1' THEN jcz END AS jcz, CASE WHEN bq = '1' THEN yzje END AS yzj, CASE WHEN bq = '1' THEN yzjl END AS yzjl,
    CASE WHEN sq = '1' THEN yz0 END AS yz0, CASE WHEN sq = '1' THEN ljzj0 END AS ljzj0,
    CASE WHEN sq = '1' THEN yzje0 END AS yzj0, CASE WHEN sq = '1' THEN yzjl0 END AS yzjl0
FROM #kp WHERE bq = '1' OR sq = '1' ORDER BY gddm
/* fa_KPTwoPeriodFigures END*/
GO

/* fa_KPAlldata BEGIN*/
CREATE PROCEDURE fa_KPAlldata @gsdm varchar(12), @sYM char(6), @lbdm varchar(40), @bmdm varchar(40), @sType char(1)
AS
-- Every column of the company's cards ('Y' audited ones, 'N' all) as they stood at the end of the
-- period, then the method's name zjffmc. The stored net values are refreshed first. The filters
-- match the present department and category as prefixes; a card reduced in the period has cost
-- 0.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + '99'
UPDATE FA_Kp SET jz = yz - ISNULL(ljzj, 0) WHERE gsdm = @gsdm
SELECT k.*, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1')) AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
  AND (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%') AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM)
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
CREATE TABLE #zj (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #zj (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ' FROM FA_Zjfp z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_zj ON #zj (gddm)
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #zj d WHERE d.gddm = #kp.gddm
CREATE TABLE #gz (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #gz (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(gzl01, 0) + ISNULL(gzl02, 0) + ISNULL(gzl03, 0) + ISNULL(gzl04, 0) + ISNULL(gzl05, 0) + ISNULL(gzl06, 0) + ISNULL(gzl07, 0) + ISNULL(gzl08, 0) + ISNULL(gzl09, 0) + ISNULL(gzl10, 0) + ISNULL(gzl11, 0) + ISNULL(gzl12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', 0'
    + ' FROM FA_Gzl z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_gz ON #gz (gddm)
UPDATE #kp SET ljgzl = ljgzl - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #gz d WHERE d.gddm = #kp.gddm
UPDATE #kp SET gzzl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'G' AND b.bddbh = f.bddbh
UPDATE #kp SET zjffmc = f.zjffmc FROM FA_Zjff f WHERE f.gsdm = @gsdm AND f.zjffdm = #kp.zjff
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET sybmdm = t.bmdm, sybm = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'U' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET zkdm = t.zkdm, zkmc = t.zkmc FROM #first f, #bd b, FA_Syzk t
WHERE f.gddm = #kp.gddm AND f.kind = 'S' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.zkdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
SELECT * FROM #kp ORDER BY gddm
/* fa_KPAlldata END*/
GO

/* FASP_JSRESTKPDATA BEGIN*/
CREATE PROCEDURE FASP_JSRESTKPDATA @gsdm varchar(12), @sYM char(6), @bmdm varchar(12), @lbdm varchar(40), @sType char(1)
AS
-- The cards that the depreciation run of the period works on, as they stood when it began: the
-- company's audited cards with a method other than 1, not retired or retired after the period,
-- started before it. Department and category match as prefixes ('1') or exactly ('0'); any
-- other kind gives no rows. jzzbj is the card's impairment reserve.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + '00'
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND k.zjff <> 1 AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) < @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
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
CREATE INDEX i_zj ON #zj (gddm)
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #zj d WHERE d.gddm = #kp.gddm
CREATE TABLE #gz (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month - 1
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #gz (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(gzl01, 0) + ISNULL(gzl02, 0) + ISNULL(gzl03, 0) + ISNULL(gzl04, 0) + ISNULL(gzl05, 0) + ISNULL(gzl06, 0) + ISNULL(gzl07, 0) + ISNULL(gzl08, 0) + ISNULL(gzl09, 0) + ISNULL(gzl10, 0) + ISNULL(gzl11, 0) + ISNULL(gzl12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', 0'
    + ' FROM FA_Gzl z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_gz ON #gz (gddm)
UPDATE #kp SET ljgzl = ljgzl - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #gz d WHERE d.gddm = #kp.gddm
UPDATE #kp SET yzje = 0, yzjl = 0
UPDATE #kp SET yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0) FROM #zj d WHERE d.gddm = #kp.gddm
UPDATE #kp SET ygzl = 0
UPDATE #kp SET ygzl = ISNULL(d.cur, 0) FROM #gz d WHERE d.gddm = #kp.gddm
UPDATE #kp SET gzzl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'G' AND b.bddbh = f.bddbh
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
SELECT gddm, bmdm, bmmc, lbdm, zkdm, yz, ljzj, jcz, jczl, yzje, yzjl, gzzl, ljgzl, ygzl, zjff, yjnx, yynx, yyyf, jzzbj
FROM #kp
WHERE (@sType = '1' AND (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR bmdm LIKE RTRIM(@bmdm) + '%') AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR lbdm LIKE RTRIM(@lbdm) + '%'))
   OR (@sType = '0' AND (ISNULL(@bmdm, '') IN ('', '%', '_') OR bmdm = @bmdm) AND (ISNULL(@lbdm, '') IN ('', '%', '_') OR lbdm = @lbdm))
ORDER BY gddm
/* FASP_JSRESTKPDATA END*/
GO

/* FASP_ONEKPDATA BEGIN*/
CREATE PROCEDURE FASP_ONEKPDATA @gsdm varchar(12), @sYM char(6), @gddm varchar(40), @sType char(1)
AS
-- One card of the company, audited or not, as it stood at the start ('C') or the end ('M') of
-- the period; any other kind gives no rows.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + CASE WHEN @sType = 'C' THEN '00' ELSE '99' END
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.gddm = @gddm AND @sType IN ('C', 'M')
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = yz + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'Z'
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
CREATE TABLE #zj (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month - CASE WHEN @sType = 'C' THEN 1 ELSE 0 END
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #zj (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ' FROM FA_Zjfp z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_zj ON #zj (gddm)
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #zj d WHERE d.gddm = #kp.gddm
CREATE TABLE #gz (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month - CASE WHEN @sType = 'C' THEN 1 ELSE 0 END
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #gz (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(gzl01, 0) + ISNULL(gzl02, 0) + ISNULL(gzl03, 0) + ISNULL(gzl04, 0) + ISNULL(gzl05, 0) + ISNULL(gzl06, 0) + ISNULL(gzl07, 0) + ISNULL(gzl08, 0) + ISNULL(gzl09, 0) + ISNULL(gzl10, 0) + ISNULL(gzl11, 0) + ISNULL(gzl12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.gzl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', 0'
    + ' FROM FA_Gzl z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_gz ON #gz (gddm)
UPDATE #kp SET ljgzl = ljgzl - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #gz d WHERE d.gddm = #kp.gddm
UPDATE #kp SET yzje = 0, yzjl = 0
UPDATE #kp SET yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0) FROM #zj d WHERE d.gddm = #kp.gddm
UPDATE #kp SET ygzl = 0
UPDATE #kp SET ygzl = ISNULL(d.cur, 0) FROM #gz d WHERE d.gddm = #kp.gddm
UPDATE #kp SET gzzl = gzzl + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'G'
UPDATE #kp SET jcz = jcz + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'C'
UPDATE #kp SET jczl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'A' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
UPDATE #kp SET yjnx = CONVERT(int, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'N' AND b.bddbh = f.bddbh
SELECT gddm, bmdm, bmmc, lbdm, zkdm, yz, ljzj, jcz, jczl, yzje, yzjl, gzzl, ljgzl, ygzl, zjff, yjnx, yynx, yyyf
FROM #kp
/* FASP_ONEKPDATA END*/
GO

/* FASP_KPINPUT BEGIN*/
CREATE PROCEDURE FASP_KPINPUT @gsdm varchar(12), @sYM char(6), @bmdm varchar(12), @lbdm varchar(40), @sType char(1)
AS
-- The company's audited cards entered in the period as they were entered, before any audited
-- change and any depreciation: 'A' the cards also started in the period, 'I' the opening cards
-- started earlier; any other kind gives no rows. The depreciation that the system books with a
-- new card (reason "新增资产(系统)") belongs to the card as entered. Department and category
-- match exactly; empty means all.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND LEFT(k.lrrq, 6) = @sYM
  AND ((@sType = 'A' AND LEFT(ISNULL(k.ksrq, ''), 6) = @sYM) OR (@sType = 'I' AND LEFT(ISNULL(k.ksrq, ''), 6) < @sYM))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdqnr, b.bdhnr
INTO #bd FROM FA_Bdd b, #kp k
WHERE b.gsdm = @gsdm AND b.gddm = k.gddm AND b.ysh = '1' AND NOT (b.bdlx = 'L' AND ISNULL(RTRIM(b.bmyy), '') = '新增资产(系统)') 
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #first FROM #bd GROUP BY gddm, kind
SELECT gddm, kind, SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) AS back INTO #sum
FROM #bd WHERE kind IN ('Z', 'L', 'G', 'C') GROUP BY gddm, kind
CREATE INDEX i_bd ON #bd (bddbh)
CREATE INDEX i_first ON #first (gddm, kind)
CREATE INDEX i_sum ON #sum (gddm, kind)
UPDATE #kp SET yz = yz + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'Z'
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
CREATE TABLE #zj (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
INSERT INTO #zj (gddm, later, upto) SELECT z.gddm, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)), 0 FROM FA_Zjfp z, #kp k
WHERE z.gsdm = @gsdm AND z.gddm = k.gddm GROUP BY z.gddm
CREATE INDEX i_zj ON #zj (gddm)
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #zj d WHERE d.gddm = #kp.gddm
CREATE TABLE #gz (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
INSERT INTO #gz (gddm, later, upto) SELECT z.gddm, SUM(ISNULL(gzl01, 0) + ISNULL(gzl02, 0) + ISNULL(gzl03, 0) + ISNULL(gzl04, 0) + ISNULL(gzl05, 0) + ISNULL(gzl06, 0) + ISNULL(gzl07, 0) + ISNULL(gzl08, 0) + ISNULL(gzl09, 0) + ISNULL(gzl10, 0) + ISNULL(gzl11, 0) + ISNULL(gzl12, 0)), 0 FROM FA_Gzl z, #kp k
WHERE z.gsdm = @gsdm AND z.gddm = k.gddm GROUP BY z.gddm
CREATE INDEX i_gz ON #gz (gddm)
UPDATE #kp SET ljgzl = ljgzl - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #gz d WHERE d.gddm = #kp.gddm
UPDATE #kp SET gzzl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'G' AND b.bddbh = f.bddbh
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET jczl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'A' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
UPDATE #kp SET yjnx = CONVERT(int, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'N' AND b.bddbh = f.bddbh
UPDATE #kp SET zjff = CONVERT(int, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'F' AND b.bddbh = f.bddbh
UPDATE #kp SET zkdm = t.zkdm, zkmc = t.zkmc FROM #first f, #bd b, FA_Syzk t
WHERE f.gddm = #kp.gddm AND f.kind = 'S' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.zkdm = RTRIM(b.bdqnr)
UPDATE #kp SET zjffmc = f.zjffmc FROM FA_Zjff f WHERE f.gsdm = @gsdm AND f.zjffdm = #kp.zjff
SELECT gddm, gdmc, bmdm, bmmc, lbdm, lbmc, zkdm, zkmc, yz, ljzj, jcz, jczl, gzzl, ljgzl, zjff, zjffmc, yjnx, yyyf
FROM #kp WHERE (ISNULL(@bmdm, '') = '' OR bmdm = @bmdm) AND (ISNULL(@lbdm, '') = '' OR lbdm = @lbdm)
ORDER BY gddm
/* FASP_KPINPUT END*/
GO

/* FA_KPLBSumData BEGIN*/
CREATE PROCEDURE FA_KPLBSumData @sYM char(8), @gsdm varchar(12), @lbdm varchar(40), @bmdm varchar(40)
AS
-- Totals per category of the company's audited cards: values as at the end of the period,
-- grouped by the department, user department and category in force when it began. A card
-- reduced in the period counts with cost 0.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30)
DECLARE @ym char(6), @after char(8)
SELECT @ym = LEFT(@sYM, 6)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @ym IS NULL OR @ym NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@ym, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @ym)
    RETURN
END
SELECT @year = LEFT(@ym, 4), @month = CONVERT(int, RIGHT(@ym, 2)), @after = @ym + '99'
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > @ym) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @ym
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
CREATE TABLE #zj (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #zj (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ' FROM FA_Zjfp z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_zj ON #zj (gddm)
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #zj d WHERE d.gddm = #kp.gddm
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
-- The departments and the category from the changes of the period on.
DROP TABLE #bd
DROP TABLE #first
DROP TABLE #sum
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
SELECT @after = @ym + '00'
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET sybmdm = t.bmdm, sybm = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'U' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
UPDATE #kp SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @ym)
SELECT lbdm, lbmc, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl FROM #kp
WHERE (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR bmdm LIKE RTRIM(@bmdm) + '%') AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR lbdm LIKE RTRIM(@lbdm) + '%')
GROUP BY lbdm, lbmc ORDER BY lbdm
/* FA_KPLBSumData END*/
GO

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
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @day, '1'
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
CREATE INDEX i_zj ON #zj (gddm)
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
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @day, '0'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
SELECT gddm, yz, ljzj, jcz, 0 AS w FROM #kp
/* FAGDDATA END*/
GO

/* FA_UNCLOSE BEGIN*/
CREATE PROCEDURE FA_UNCLOSE @gsdm varchar(12), @sYM char(6)
AS
-- Takes back the monthly close of the period: the cards started and entered in it go, the
-- depreciation, workload and changes booked in it are reversed on the cards, the business date
-- returns to the period before, and that period's depreciation vouchers leave the general
-- ledger. All in one transaction: a failing step changes nothing. Refused while a depreciation
-- voucher of the period before is audited or posted.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @prev char(6), @err int, @pzh varchar(20), @col varchar(600), @gsdq varchar(30)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @prev = CASE WHEN @month = 1 THEN CONVERT(char(4), CONVERT(int, @year) - 1) + '12'
                    ELSE @year + RIGHT('0' + CONVERT(varchar(2), @month - 1), 2) END
-- The depreciation vouchers of the closed period are taken back only while the general ledger
-- has neither audited nor posted them: else its balances would no longer match the vouchers.
SELECT @pzh = MIN(RTRIM(pzh)) FROM GL_Pzml
WHERE gsdm = @gsdm AND kjqj = @prev AND pzly = 'FA' AND RTRIM(pzzy) = '计提折旧'
  AND (shID >= 0 OR jzrID >= 0 OR zt = 3)
IF @pzh IS NOT NULL
BEGIN
    RAISERROR ('折旧凭证%s已审核或记账,不能取消结帐', 16, 1, @pzh)
    RETURN
END
SELECT @err = 0
BEGIN TRANSACTION
DELETE FA_Kp WHERE gsdm = @gsdm AND LEFT(ISNULL(ksrq, ''), 6) = @sYM AND LEFT(lrrq, 6) = @sYM
SELECT @err = @err + @@error
SELECT @col = 'zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2)
EXEC ('UPDATE FA_Kp SET ljzj = ISNULL(ljzj, 0) - ISNULL(z.' + @col + ', 0) FROM FA_Zjfp z'
    + ' WHERE z.gsdm = FA_Kp.gsdm AND z.gddm = FA_Kp.gddm AND z.kjnd = ''' + @year + ''' AND FA_Kp.gsdm = ''' + @gsdq + '''')
SELECT @err = @err + @@error
EXEC ('UPDATE FA_Zjfp SET ' + @col + ' = 0 WHERE gsdm = ''' + @gsdq + ''' AND kjnd = ''' + @year + '''')
SELECT @err = @err + @@error
EXEC ('UPDATE FA_Kp SET ljgzl = ISNULL(ljgzl, 0) - ISNULL(z.gzl' + RIGHT(@col, 2) + ', 0) FROM FA_Gzl z'
    + ' WHERE z.gsdm = FA_Kp.gsdm AND z.gddm = FA_Kp.gddm AND z.kjnd = ''' + @year + ''' AND FA_Kp.gsdm = ''' + @gsdq + '''')
SELECT @err = @err + @@error
SELECT gddm, CASE WHEN bdlx = 'J' THEN 'Z' ELSE bdlx END AS kind, ysh, bddbh, bdqnr,
    CONVERT(float, bdhnr) - CONVERT(float, bdqnr) AS change
INTO #bd FROM FA_Bdd WHERE gsdm = @gsdm AND LEFT(bdrq, 6) = @sYM AND bdlx NOT IN ('1', '2')
SELECT @err = @err + @@error
UPDATE FA_Kp SET ljzj = ISNULL(ljzj, 0) - s.change
FROM (SELECT gddm, SUM(change) AS change FROM #bd WHERE kind = 'L' GROUP BY gddm) s
WHERE FA_Kp.gsdm = @gsdm AND FA_Kp.gddm = s.gddm
SELECT @err = @err + @@error
UPDATE FA_Kp SET yzx = '0', zxrq = '', jsfs = ''
WHERE gsdm = @gsdm AND yzx = '1' AND LEFT(ISNULL(zxrq, ''), 6) = @sYM
SELECT @err = @err + @@error
UPDATE FA_Kp SET yz = yz - s.change
FROM (SELECT gddm, SUM(change) AS change FROM #bd WHERE kind = 'Z' AND ysh = '1' GROUP BY gddm) s
WHERE FA_Kp.gsdm = @gsdm AND FA_Kp.gddm = s.gddm
SELECT @err = @err + @@error
UPDATE FA_Kp SET gzzl = ISNULL(gzzl, 0) - s.change
FROM (SELECT gddm, SUM(change) AS change FROM #bd WHERE kind = 'G' AND ysh = '1' GROUP BY gddm) s
WHERE FA_Kp.gsdm = @gsdm AND FA_Kp.gddm = s.gddm
SELECT @err = @err + @@error
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #first FROM #bd WHERE ysh = '1' GROUP BY gddm, kind
UPDATE FA_Kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
SELECT @err = @err + @@error
UPDATE FA_Kp SET jczl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'A' AND b.bddbh = f.bddbh
SELECT @err = @err + @@error
UPDATE FA_Kp SET yjnx = CONVERT(int, CONVERT(float, b.bdqnr)) FROM #first f, #bd b
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'N' AND b.bddbh = f.bddbh
SELECT @err = @err + @@error
UPDATE FA_Kp SET zjff = CONVERT(int, CONVERT(float, b.bdqnr)) FROM #first f, #bd b
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'F' AND b.bddbh = f.bddbh
SELECT @err = @err + @@error
UPDATE FA_Kp SET bmdm = p.bmdm, bmmc = p.bmmc, zjkmdm = z.kmdm FROM #first f, #bd b, PubBmxx p, FA_Bmzj z
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND p.gsdm = @gsdm AND p.bmdm = RTRIM(b.bdqnr) AND z.gsdm = @gsdm AND z.bmdm = RTRIM(b.bdqnr)
SELECT @err = @err + @@error
UPDATE FA_Kp SET sybmdm = p.bmdm, sybm = p.bmmc FROM #first f, #bd b, PubBmxx p
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'U' AND b.bddbh = f.bddbh
  AND p.gsdm = @gsdm AND p.bmdm = RTRIM(b.bdqnr)
SELECT @err = @err + @@error
UPDATE FA_Kp SET zkdm = t.zkdm, zkmc = t.zkmc FROM #first f, #bd b, FA_Syzk t
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'S' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.zkdm = RTRIM(b.bdqnr)
SELECT @err = @err + @@error
UPDATE FA_Kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE FA_Kp.gsdm = @gsdm AND f.gddm = FA_Kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
SELECT @err = @err + @@error
UPDATE FA_Kp SET yynx = yynx - 1
WHERE gsdm = @gsdm AND yzx = '0' AND ysh = '1' AND zkdm LIKE '1%' AND yyyf <= 12 * yjnx
SELECT @err = @err + @@error
-- The months depreciated go back on the cards the close counted one more on: a card started in
-- the period reopened was not depreciated in it and keeps its count.
UPDATE FA_Kp SET yyyf = yyyf - 1 FROM FA_Syzk s
WHERE FA_Kp.gsdm = @gsdm AND FA_Kp.yzx = '0' AND FA_Kp.ysh = '1' AND FA_Kp.zkdm LIKE '1%'
  AND FA_Kp.yyyf <= 12 * FA_Kp.yjnx AND FA_Kp.zjff <> 1 AND LEFT(ISNULL(FA_Kp.ksrq, ''), 6) < @prev
  AND s.gsdm = @gsdm AND s.zkdm = FA_Kp.zkdm AND s.jtzj = '1'
SELECT @err = @err + @@error
DELETE FA_Bdd WHERE gsdm = @gsdm AND LEFT(bdrq, 6) = @sYM
SELECT @err = @err + @@error
DELETE FA_Zjfp FROM FA_Kp k WHERE FA_Zjfp.gsdm = @gsdm AND k.gsdm = @gsdm AND k.gddm = FA_Zjfp.gddm
  AND LEFT(k.lrrq, 6) = @sYM
SELECT @err = @err + @@error
DELETE GL_Pznr WHERE gsdm = @gsdm AND kjqj = @prev AND pzly = 'FA' AND RTRIM(zy) = '计提折旧'
SELECT @err = @err + @@error
DELETE GL_Pzml WHERE gsdm = @gsdm AND kjqj = @prev AND pzly = 'FA' AND RTRIM(pzzy) = '计提折旧'
SELECT @err = @err + @@error
UPDATE FA_rq SET rq = @prev + '15', zjpz = '0' WHERE gsdm = @gsdm
SELECT @err = @err + @@error
UPDATE FA_Kp SET jz = yz - ISNULL(ljzj, 0), jcz = yz * ISNULL(jczl, 0), yzje = 0, yzjl = 0 WHERE gsdm = @gsdm
SELECT @err = @err + @@error
IF @err <> 0
BEGIN
    ROLLBACK TRANSACTION
    RAISERROR ('取消结帐失败', 16, 1)
    RETURN
END
COMMIT TRANSACTION
/* FA_UNCLOSE END*/
GO

/* FASP_BMGDQZ BEGIN*/
CREATE PROCEDURE FASP_BMGDQZ @Gsdm char(12) = ' ', @Bmdm char(12) = '02', @Lbdm char(20) = '02', @Type char(5) = 'YZ',
    @Time char(8) = '19950231', @Ywrq char(8) = '19950630'
AS
-- The cards of the company at a day (Time, yyyymmdd) that match the patterns, which the caller
-- gives with their "%": by department and category. Type GD lists their codes, CX counts them,
-- ZJ gives the month's depreciation, YZ their cost, LZ their accumulated depreciation, YL both.
SET NOCOUNT ON
DECLARE @m char(6), @year char(4), @month int, @i int, @after varchar(600), @gsdq varchar(30),
    @n int, @qty float, @zje float, @yz float, @ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @gsdq = REPLACE(@Gsdm, '''', '''''')
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @m = LEFT(@Time, 6), @year = LEFT(@Time, 4), @month = CONVERT(int, SUBSTRING(@Time, 5, 2))
-- The set: audited cards entered by the day and not retired before its month, with the
-- department, category and user department of the month and the usage state of the day.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl
INTO #set FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > @m)
SELECT b.gddm, b.bdlx, b.bdrq, b.bddbh, b.bdqnr INTO #codes FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Y', 'T', 'U', 'S')
  AND ((b.bdlx <> 'S' AND LEFT(b.bdrq, 6) >= @m) OR (b.bdlx = 'S' AND b.bdrq > @Time))
SELECT gddm, bdlx, MIN(bddbh) AS bddbh INTO #earliest FROM #codes c
WHERE bdrq = (SELECT MIN(bdrq) FROM #codes e WHERE e.gddm = c.gddm AND e.bdlx = c.bdlx) GROUP BY gddm, bdlx
UPDATE #set SET bmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'Y' AND c.bddbh = e.bddbh
UPDATE #set SET lbdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'T' AND c.bddbh = e.bddbh
UPDATE #set SET sybmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'U' AND c.bddbh = e.bddbh
UPDATE #set SET zkdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'S' AND c.bddbh = e.bddbh
DELETE #set WHERE NOT (RTRIM(bmdm) LIKE RTRIM(@Bmdm) AND RTRIM(lbdm) LIKE RTRIM(@Lbdm))
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @ljzj = SUM(ljzj) FROM #set
SELECT @yz = @yz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Z', 'J') AND b.bdrq > @Time
SELECT @ljzj = @ljzj - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx = 'L' AND b.bdrq > @Time
-- Depreciation booked after the day's month: later years up to the business year, and the
-- months of the day's year after its month.
SELECT @ljzj = @ljzj - ISNULL(SUM(ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0)), 0) FROM FA_Zjfp z, #set s
WHERE z.gsdm = @Gsdm AND z.gddm = s.gddm AND z.kjnd > @year AND z.kjnd <= LEFT(@Ywrq, 4)
CREATE TABLE #amount (later float NULL, cur float NULL)
SELECT @after = '0', @i = @month + 1
WHILE @i <= 12
BEGIN
    SELECT @after = @after + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #amount SELECT SUM(' + @after + '), SUM(ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0))'
    + ' FROM FA_Zjfp z, #set s WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = s.gddm AND z.kjnd = ''' + @year + '''')
SELECT @ljzj = @ljzj - ISNULL(later, 0), @zje = ISNULL(cur, 0) FROM #amount
IF @Type = 'GD' SELECT gddm FROM #set ORDER BY gddm
ELSE IF @Type = 'CX' SELECT @n AS sl
ELSE IF @Type = 'ZJ' SELECT @zje AS zje
ELSE IF @Type = 'YZ' SELECT ISNULL(@yz, 0) AS yz
ELSE IF @Type = 'LZ' SELECT ISNULL(@ljzj, 0) AS Ljzj
ELSE IF @Type = 'YL' SELECT ISNULL(@yz, 0) AS yz, ISNULL(@ljzj, 0) AS ljzj
/* FASP_BMGDQZ END*/
GO

/* FASP_BMLBMXQZ BEGIN*/
CREATE PROCEDURE FASP_BMLBMXQZ @Gsdm char(12) = ' ', @Bmdm char(12) = '02', @Lbdm char(20) = '02', @Type char(5) = 'YZ',
    @Time char(8) = '19950231', @Ywrq char(8) = '19950630', @Dw char(6) OUTPUT, @Sl int OUTPUT,
    @Qmyz float OUTPUT, @bqzj float OUTPUT, @Ljzj float OUTPUT
AS
-- The cards of the company at a day (Time, yyyymmdd) that match the patterns, which the caller
-- gives with their "%": by department and category, totalled into the output parameters: Sl their
-- quantity and Dw the category's unit always; by Type ZJ the month's depreciation (bqzj), YZ
-- the cost (Qmyz), LZ the accumulated depreciation, YL, ZL and YZL those together. An empty set
-- sets nothing but Sl and Dw.
SET NOCOUNT ON
DECLARE @m char(6), @year char(4), @month int, @i int, @after varchar(600), @gsdq varchar(30),
    @n int, @qty float, @zje float, @yz float, @lz float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @gsdq = REPLACE(@Gsdm, '''', '''''')
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @m = LEFT(@Time, 6), @year = LEFT(@Time, 4), @month = CONVERT(int, SUBSTRING(@Time, 5, 2))
-- The set: audited cards entered by the day and not retired before its month, with the
-- department, category and user department of the month and the usage state of the day.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl
INTO #set FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > @m)
SELECT b.gddm, b.bdlx, b.bdrq, b.bddbh, b.bdqnr INTO #codes FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Y', 'T', 'U', 'S')
  AND ((b.bdlx <> 'S' AND LEFT(b.bdrq, 6) >= @m) OR (b.bdlx = 'S' AND b.bdrq > @Time))
SELECT gddm, bdlx, MIN(bddbh) AS bddbh INTO #earliest FROM #codes c
WHERE bdrq = (SELECT MIN(bdrq) FROM #codes e WHERE e.gddm = c.gddm AND e.bdlx = c.bdlx) GROUP BY gddm, bdlx
UPDATE #set SET bmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'Y' AND c.bddbh = e.bddbh
UPDATE #set SET lbdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'T' AND c.bddbh = e.bddbh
UPDATE #set SET sybmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'U' AND c.bddbh = e.bddbh
UPDATE #set SET zkdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'S' AND c.bddbh = e.bddbh
DELETE #set WHERE NOT (RTRIM(bmdm) LIKE RTRIM(@Bmdm) AND RTRIM(lbdm) LIKE RTRIM(@Lbdm))
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @lz = SUM(ljzj) FROM #set
SELECT @yz = @yz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Z', 'J') AND b.bdrq > @Time
SELECT @lz = @lz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx = 'L' AND b.bdrq > @Time
-- Depreciation booked after the day's month: later years up to the business year, and the
-- months of the day's year after its month.
SELECT @lz = @lz - ISNULL(SUM(ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0)), 0) FROM FA_Zjfp z, #set s
WHERE z.gsdm = @Gsdm AND z.gddm = s.gddm AND z.kjnd > @year AND z.kjnd <= LEFT(@Ywrq, 4)
CREATE TABLE #amount (later float NULL, cur float NULL)
SELECT @after = '0', @i = @month + 1
WHILE @i <= 12
BEGIN
    SELECT @after = @after + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #amount SELECT SUM(' + @after + '), SUM(ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0))'
    + ' FROM FA_Zjfp z, #set s WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = s.gddm AND z.kjnd = ''' + @year + '''')
SELECT @lz = @lz - ISNULL(later, 0), @zje = ISNULL(cur, 0) FROM #amount
SELECT @Sl = ISNULL(@qty, 0)
SELECT @Dw = jldw FROM FA_Gdlb WHERE gsdm = @Gsdm AND lbdm = @Lbdm
IF @n = 0 RETURN
IF @Type IN ('ZJ', 'ZL', 'YZL') SELECT @bqzj = @zje
IF @Type IN ('YZ', 'YL', 'YZL') SELECT @Qmyz = ISNULL(@yz, 0)
IF @Type IN ('LZ', 'YL', 'ZL', 'YZL') SELECT @Ljzj = ISNULL(@lz, 0)
/* FASP_BMLBMXQZ END*/
GO

/* FASP_SYZKMXQZ BEGIN*/
CREATE PROCEDURE FASP_SYZKMXQZ @Gsdm char(12) = ' ', @zkdm char(4) = '02', @Type char(5) = 'YZ', @Time char(8) = '19950231',
    @Ywrq char(8) = '19950630', @Sl int OUTPUT, @Qmyz float OUTPUT, @bqzj float OUTPUT, @Ljzj float OUTPUT
AS
-- The cards of the company at a day (Time, yyyymmdd) that match the patterns, which the caller
-- gives with their "%": by usage state, totalled into the output parameters as by FASP_BMLBMXQZ.
SET NOCOUNT ON
DECLARE @m char(6), @year char(4), @month int, @i int, @after varchar(600), @gsdq varchar(30),
    @n int, @qty float, @zje float, @yz float, @lz float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @gsdq = REPLACE(@Gsdm, '''', '''''')
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @m = LEFT(@Time, 6), @year = LEFT(@Time, 4), @month = CONVERT(int, SUBSTRING(@Time, 5, 2))
-- The set: audited cards entered by the day and not retired before its month, with the
-- department, category and user department of the month and the usage state of the day.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl
INTO #set FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > @m)
SELECT b.gddm, b.bdlx, b.bdrq, b.bddbh, b.bdqnr INTO #codes FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Y', 'T', 'U', 'S')
  AND ((b.bdlx <> 'S' AND LEFT(b.bdrq, 6) >= @m) OR (b.bdlx = 'S' AND b.bdrq > @Time))
SELECT gddm, bdlx, MIN(bddbh) AS bddbh INTO #earliest FROM #codes c
WHERE bdrq = (SELECT MIN(bdrq) FROM #codes e WHERE e.gddm = c.gddm AND e.bdlx = c.bdlx) GROUP BY gddm, bdlx
UPDATE #set SET bmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'Y' AND c.bddbh = e.bddbh
UPDATE #set SET lbdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'T' AND c.bddbh = e.bddbh
UPDATE #set SET sybmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'U' AND c.bddbh = e.bddbh
UPDATE #set SET zkdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'S' AND c.bddbh = e.bddbh
DELETE #set WHERE NOT (RTRIM(zkdm) LIKE RTRIM(@zkdm))
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @lz = SUM(ljzj) FROM #set
SELECT @yz = @yz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Z', 'J') AND b.bdrq > @Time
SELECT @lz = @lz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx = 'L' AND b.bdrq > @Time
-- Depreciation booked after the day's month: later years up to the business year, and the
-- months of the day's year after its month.
SELECT @lz = @lz - ISNULL(SUM(ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0)), 0) FROM FA_Zjfp z, #set s
WHERE z.gsdm = @Gsdm AND z.gddm = s.gddm AND z.kjnd > @year AND z.kjnd <= LEFT(@Ywrq, 4)
CREATE TABLE #amount (later float NULL, cur float NULL)
SELECT @after = '0', @i = @month + 1
WHILE @i <= 12
BEGIN
    SELECT @after = @after + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #amount SELECT SUM(' + @after + '), SUM(ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0))'
    + ' FROM FA_Zjfp z, #set s WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = s.gddm AND z.kjnd = ''' + @year + '''')
SELECT @lz = @lz - ISNULL(later, 0), @zje = ISNULL(cur, 0) FROM #amount
SELECT @Sl = ISNULL(@qty, 0)
IF @n = 0 RETURN
IF @Type IN ('ZJ', 'ZL', 'YZL') SELECT @bqzj = @zje
IF @Type IN ('YZ', 'YL', 'YZL') SELECT @Qmyz = ISNULL(@yz, 0)
IF @Type IN ('LZ', 'YL', 'ZL', 'YZL') SELECT @Ljzj = ISNULL(@lz, 0)
/* FASP_SYZKMXQZ END*/
GO

/* FASP_SYZKQZ BEGIN*/
CREATE PROCEDURE FASP_SYZKQZ @Gsdm char(12) = ' ', @zkdm char(4) = '02', @Type char(5) = 'YZ', @Time char(8) = '19950231',
    @Ywrq char(8) = '19950630'
AS
-- The cards of the company at a day (Time, yyyymmdd) that match the patterns, which the caller
-- gives with their "%": by usage state, with their value and depreciation changes whether audited or
-- not: CX counts them, YZ gives their cost, LZ their accumulated depreciation, YL both.
SET NOCOUNT ON
DECLARE @m char(6), @year char(4), @month int, @i int, @after varchar(600), @gsdq varchar(30),
    @n int, @qty float, @zje float, @yz float, @ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @gsdq = REPLACE(@Gsdm, '''', '''''')
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @m = LEFT(@Time, 6), @year = LEFT(@Time, 4), @month = CONVERT(int, SUBSTRING(@Time, 5, 2))
-- The set: audited cards entered by the day and not retired before its month, with the
-- department, category and user department of the month and the usage state of the day.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl
INTO #set FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > @m)
SELECT b.gddm, b.bdlx, b.bdrq, b.bddbh, b.bdqnr INTO #codes FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Y', 'T', 'U', 'S')
  AND ((b.bdlx <> 'S' AND LEFT(b.bdrq, 6) >= @m) OR (b.bdlx = 'S' AND b.bdrq > @Time))
SELECT gddm, bdlx, MIN(bddbh) AS bddbh INTO #earliest FROM #codes c
WHERE bdrq = (SELECT MIN(bdrq) FROM #codes e WHERE e.gddm = c.gddm AND e.bdlx = c.bdlx) GROUP BY gddm, bdlx
UPDATE #set SET bmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'Y' AND c.bddbh = e.bddbh
UPDATE #set SET lbdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'T' AND c.bddbh = e.bddbh
UPDATE #set SET sybmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'U' AND c.bddbh = e.bddbh
UPDATE #set SET zkdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'S' AND c.bddbh = e.bddbh
DELETE #set WHERE NOT (RTRIM(zkdm) LIKE RTRIM(@zkdm))
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @ljzj = SUM(ljzj) FROM #set
SELECT @yz = @yz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.bdlx IN ('Z', 'J') AND b.bdrq > @Time
SELECT @ljzj = @ljzj - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.bdlx = 'L' AND b.bdrq > @Time
-- Depreciation booked after the day's month: later years up to the business year, and the
-- months of the day's year after its month.
SELECT @ljzj = @ljzj - ISNULL(SUM(ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0)), 0) FROM FA_Zjfp z, #set s
WHERE z.gsdm = @Gsdm AND z.gddm = s.gddm AND z.kjnd > @year AND z.kjnd <= LEFT(@Ywrq, 4)
CREATE TABLE #amount (later float NULL, cur float NULL)
SELECT @after = '0', @i = @month + 1
WHILE @i <= 12
BEGIN
    SELECT @after = @after + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #amount SELECT SUM(' + @after + '), SUM(ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0))'
    + ' FROM FA_Zjfp z, #set s WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = s.gddm AND z.kjnd = ''' + @year + '''')
SELECT @ljzj = @ljzj - ISNULL(later, 0), @zje = ISNULL(cur, 0) FROM #amount
IF @Type = 'CX' SELECT @n AS sl
ELSE IF @Type = 'YZ' SELECT ISNULL(@yz, 0) AS yz
ELSE IF @Type = 'LZ' SELECT ISNULL(@ljzj, 0) AS Ljzj
ELSE IF @Type = 'YL' SELECT ISNULL(@yz, 0) AS yz, ISNULL(@ljzj, 0) AS ljzj
/* FASP_SYZKQZ END*/
GO

/* FA_SP_GDQZ BEGIN*/
CREATE PROCEDURE FA_SP_GDQZ @Type char(5), @Time char(8), @Gddm varchar(40), @Gsdm char(12), @Ywrq char(8)
AS
-- One value of one card as at a day (a period stands for its 31st day): YZ its cost, JCZ and JCZL
-- its salvage value and rate, LZ its accumulated depreciation, YLZL those four, LJGZL its
-- accumulated workload. Ywrq is the module's business date; within its month the stored
-- accumulated values hold.
SET NOCOUNT ON
DECLARE @yz float, @jcz float, @jczl float, @lz float, @ljgzl float, @kind char(1), @before float,
    @n char(6), @nyear char(4), @nmonth int, @i int, @months varchar(600), @gmonths varchar(600), @gsdq varchar(30), @gddq varchar(90)
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @gsdq = REPLACE(@Gsdm, '''', ''''''), @gddq = REPLACE(@Gddm, '''', '''''')
IF LEN(@Time) = 6 SELECT @Time = RTRIM(@Time) + '31'
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @yz = yz, @jcz = ISNULL(jcz, 0), @jczl = ISNULL(jczl, 0), @lz = ISNULL(ljzj, 0), @ljgzl = ISNULL(ljgzl, 0)
FROM FA_Kp WHERE gsdm = @Gsdm AND gddm = @Gddm
IF @@rowcount = 0 RETURN
SELECT @before = CONVERT(float, bdqnr) FROM FA_Bdd
WHERE gsdm = @Gsdm AND gddm = @Gddm AND ysh = '1' AND bdlx IN ('Z', 'J') AND bdrq >= @Time
  AND bddbh = (SELECT MIN(bddbh) FROM FA_Bdd WHERE gsdm = @Gsdm AND gddm = @Gddm AND ysh = '1'
               AND bdlx IN ('Z', 'J') AND bdrq >= @Time)
IF @@rowcount > 0 SELECT @yz = @before
-- The salvage record: the card's first C or A record after the day.
SELECT @kind = NULL
SELECT @kind = bdlx, @before = CONVERT(float, bdqnr) FROM FA_Bdd
WHERE gsdm = @Gsdm AND gddm = @Gddm AND ysh = '1' AND bdlx IN ('C', 'A') AND bdrq > @Time
  AND bddbh = (SELECT MIN(bddbh) FROM FA_Bdd b WHERE b.gsdm = @Gsdm AND b.gddm = @Gddm AND b.ysh = '1'
               AND b.bdlx IN ('C', 'A') AND b.bdrq = (SELECT MIN(bdrq) FROM FA_Bdd c WHERE c.gsdm = @Gsdm
               AND c.gddm = @Gddm AND c.ysh = '1' AND c.bdlx IN ('C', 'A') AND c.bdrq > @Time))
IF @kind = 'C' SELECT @jcz = @before, @jczl = CASE WHEN @yz = 0 THEN 0 ELSE @before / @yz END
IF @kind = 'A' SELECT @jczl = @before, @jcz = @yz * @before
IF LEFT(@Time, 6) <> LEFT(@Ywrq, 6)
BEGIN
    SELECT @nmonth = CONVERT(int, SUBSTRING(@Time, 5, 2)) + 1, @nyear = LEFT(@Time, 4)
    IF @nmonth > 12 SELECT @nmonth = 1, @nyear = CONVERT(char(4), CONVERT(int, @nyear) + 1)
    SELECT @n = @nyear + RIGHT('0' + CONVERT(varchar(2), @nmonth), 2)
    IF @nyear < LEFT(@Ywrq, 4)
    BEGIN
        SELECT @lz = @lz - ISNULL(SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)), 0) FROM FA_Zjfp WHERE gsdm = @Gsdm AND gddm = @Gddm AND kjnd > @nyear
        SELECT @ljgzl = @ljgzl - ISNULL((SELECT SUM(ISNULL(gzl01, 0) + ISNULL(gzl02, 0) + ISNULL(gzl03, 0) + ISNULL(gzl04, 0) + ISNULL(gzl05, 0) + ISNULL(gzl06, 0) + ISNULL(gzl07, 0) + ISNULL(gzl08, 0) + ISNULL(gzl09, 0) + ISNULL(gzl10, 0) + ISNULL(gzl11, 0) + ISNULL(gzl12, 0)) FROM FA_Gzl WHERE gsdm = @Gsdm AND gddm = @Gddm AND kjnd > @nyear), 0)
    END
    SELECT @months = '0', @gmonths = '0', @i = @nmonth
    WHILE @i <= 12
    BEGIN
        SELECT @months = @months + ' + ISNULL(zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)',
            @gmonths = @gmonths + ' + ISNULL(gzl' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
    END
    CREATE TABLE #later (zj float NULL, gzl float NULL)
    EXEC ('INSERT INTO #later (zj) SELECT SUM(' + @months + ') FROM FA_Zjfp WHERE gsdm = ''' + @gsdq
        + ''' AND gddm = ''' + @gddq + ''' AND kjnd = ''' + @nyear + '''')
    EXEC ('INSERT INTO #later (gzl) SELECT SUM(' + @gmonths + ') FROM FA_Gzl WHERE gsdm = ''' + @gsdq
        + ''' AND gddm = ''' + @gddq + ''' AND kjnd = ''' + @nyear + '''')
    SELECT @lz = @lz - ISNULL(SUM(zj), 0), @ljgzl = @ljgzl - ISNULL(SUM(gzl), 0) FROM #later
    SELECT @lz = @lz - ISNULL(SUM(CONVERT(float, bdhnr) - CONVERT(float, bdqnr)), 0) FROM FA_Bdd
    WHERE gsdm = @Gsdm AND gddm = @Gddm AND ysh = '1' AND bdlx = 'L' AND LEFT(bdrq, 6) >= @n
END
IF @Type = 'YZ' SELECT @yz AS yz
ELSE IF @Type = 'JCZ' SELECT @jcz AS jcz
ELSE IF @Type = 'JCZL' SELECT @jczl AS jczl
ELSE IF @Type = 'LZ' SELECT @lz AS LZ
ELSE IF @Type = 'YLZL' SELECT @yz AS yz, @lz AS LZ, @jczl AS jczl, @jcz AS jcz
ELSE IF @Type = 'LJGZL' SELECT @ljgzl AS Ljgzl
/* FA_SP_GDQZ END*/
GO

/* FASP_BMLBMXSJ BEGIN*/
CREATE PROCEDURE FASP_BMLBMXSJ @Gsdm char(12) = ' ', @Bmdm char(12) = '02', @Lbdm char(20) = '02', @TableName char(20) = 'bmgc',
    @Time char(8) = '19950231', @Ywrq char(8) = '19950630'
AS
-- Department by category detail at a day: for each department without sub-departments and each
-- category without sub-categories that match the patterns, the totals of FASP_BMLBMXQZ, one row
-- per pair whose value is above 0. TableName 'jzgc' adds the accumulated depreciation.
SET NOCOUNT ON
DECLARE @bm char(12), @bmmc char(30), @lb char(40), @lbmc char(50), @type char(5),
    @Dw char(6), @Sl int, @Qmyz float, @bqzj float, @Ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @type = CASE WHEN RTRIM(@TableName) = 'jzgc' THEN 'YL' ELSE 'YZ' END
CREATE TABLE #rows (gsdm char(12) NOT NULL, bmdm char(12) NOT NULL, bmmc char(30) NULL, lbdm char(20) NOT NULL,
    lbmc char(50) NULL, dw char(6) NULL, sl int NULL, qmyz float NULL, bqzj float NULL, ljzj float NULL)
DECLARE depts CURSOR LOCAL FOR
    SELECT bmdm, bmmc FROM PubBmxx d WHERE d.gsdm = @Gsdm AND RTRIM(d.bmdm) LIKE RTRIM(@Bmdm)
      AND NOT EXISTS (SELECT * FROM PubBmxx c WHERE c.gsdm = d.gsdm AND c.bmdm <> d.bmdm AND c.bmdm LIKE RTRIM(d.bmdm) + '%')
    ORDER BY bmdm
OPEN depts
FETCH NEXT FROM depts INTO @bm, @bmmc
WHILE @@fetch_status = 0
BEGIN
    DECLARE cats CURSOR LOCAL FOR
        SELECT lbdm, lbmc FROM FA_Gdlb g WHERE g.gsdm = @Gsdm AND RTRIM(g.lbdm) LIKE RTRIM(@Lbdm)
          AND NOT EXISTS (SELECT * FROM FA_Gdlb c WHERE c.gsdm = g.gsdm AND c.lbdm <> g.lbdm AND c.lbdm LIKE RTRIM(g.lbdm) + '%')
        ORDER BY lbdm
    OPEN cats
    FETCH NEXT FROM cats INTO @lb, @lbmc
    WHILE @@fetch_status = 0
    BEGIN
        SELECT @Dw = NULL, @Sl = NULL, @Qmyz = NULL, @bqzj = NULL, @Ljzj = NULL
        EXEC FASP_BMLBMXQZ @Gsdm, @bm, @lb, @type, @Time, @Ywrq, @Dw OUTPUT, @Sl OUTPUT, @Qmyz OUTPUT,
            @bqzj OUTPUT, @Ljzj OUTPUT
        IF @Qmyz > 0
            INSERT INTO #rows VALUES (@Gsdm, @bm, @bmmc, @lb, @lbmc, @Dw, @Sl, @Qmyz, NULL,
                CASE WHEN @type = 'YL' THEN @Ljzj ELSE NULL END)
        FETCH NEXT FROM cats INTO @lb, @lbmc
    END
    CLOSE cats
    DEALLOCATE cats
    FETCH NEXT FROM depts INTO @bm, @bmmc
END
CLOSE depts
DEALLOCATE depts
SELECT gsdm, bmdm, bmmc, lbdm, lbmc, dw, sl, qmyz, bqzj, ljzj FROM #rows
/* FASP_BMLBMXSJ END*/
GO

/* FASP_LBHZMXSJ BEGIN*/
CREATE PROCEDURE FASP_LBHZMXSJ @Gsdm char(12) = ' ', @Lbdm char(20) = '02', @TableName char(20) = 'lbhz', @Time char(8) = '19950231',
    @Ywrq char(8) = '19950630'
AS
-- Category detail per company at a day: for each company matching the pattern and each of its
-- categories without sub-categories, the totals of FASP_BMLBMXQZ over every department, one row
-- per pair whose value is above 0; the value stands in Tzjyz for 'hzflzj' and in qmyz for 'lbhz'.
SET NOCOUNT ON
DECLARE @gs char(12), @gsmc char(30), @lb char(40), @lbmc char(50),
    @Dw char(6), @Sl int, @Qmyz float, @bqzj float, @Ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
CREATE TABLE #rows (gsdm char(12) NOT NULL, gsmc char(30) NULL, lbdm char(20) NOT NULL, lbmc char(50) NULL,
    dw char(6) NULL, sl int NULL, Tzjyz float NULL, qmyz float NULL, bqzj float NULL, ljzj float NULL)
DECLARE companies CURSOR LOCAL FOR
    SELECT gsdm, gsmc FROM Pubgszl WHERE RTRIM(gsdm) LIKE RTRIM(@Gsdm) ORDER BY gsdm
OPEN companies
FETCH NEXT FROM companies INTO @gs, @gsmc
WHILE @@fetch_status = 0
BEGIN
    DECLARE cats CURSOR LOCAL FOR
        SELECT lbdm, lbmc FROM FA_Gdlb g WHERE g.gsdm = @gs AND RTRIM(g.lbdm) LIKE RTRIM(@Lbdm)
          AND NOT EXISTS (SELECT * FROM FA_Gdlb c WHERE c.gsdm = g.gsdm AND c.lbdm <> g.lbdm AND c.lbdm LIKE RTRIM(g.lbdm) + '%')
        ORDER BY lbdm
    OPEN cats
    FETCH NEXT FROM cats INTO @lb, @lbmc
    WHILE @@fetch_status = 0
    BEGIN
        SELECT @Dw = NULL, @Sl = NULL, @Qmyz = NULL, @bqzj = NULL, @Ljzj = NULL
        EXEC FASP_BMLBMXQZ @gs, '%', @lb, 'YZL', @Time, @Ywrq, @Dw OUTPUT, @Sl OUTPUT, @Qmyz OUTPUT,
            @bqzj OUTPUT, @Ljzj OUTPUT
        IF @Qmyz > 0
            INSERT INTO #rows VALUES (@gs, @gsmc, @lb, @lbmc, @Dw, @Sl,
                CASE WHEN RTRIM(@TableName) = 'hzflzj' THEN @Qmyz ELSE NULL END,
                CASE WHEN RTRIM(@TableName) = 'lbhz' THEN @Qmyz ELSE NULL END, @bqzj, @Ljzj)
        FETCH NEXT FROM cats INTO @lb, @lbmc
    END
    CLOSE cats
    DEALLOCATE cats
    FETCH NEXT FROM companies INTO @gs, @gsmc
END
CLOSE companies
DEALLOCATE companies
SELECT gsdm, gsmc, lbdm, lbmc, dw, sl, Tzjyz, qmyz, bqzj, ljzj FROM #rows
/* FASP_LBHZMXSJ END*/
GO

/* FASP_SYZKHZMXSJ BEGIN*/
CREATE PROCEDURE FASP_SYZKHZMXSJ @Gsdm char(12) = ' ', @zkdm char(20) = '02', @TableName char(20) = 'syzkhz', @Time char(8) = '19950231',
    @Ywrq char(8) = '19950630'
AS
-- Usage-state detail per company at a day: for each company matching the pattern and each of its
-- usage states without sub-states, the totals of FASP_SYZKMXQZ, one row per pair whose value is
-- above 0 ('hzsyzk' and 'syzkhz' give the same rows).
SET NOCOUNT ON
DECLARE @gs char(12), @gsmc char(30), @zk char(4), @zkmc char(24),
    @Sl int, @Qmyz float, @bqzj float, @Ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
CREATE TABLE #rows (gsdm char(12) NOT NULL, gsmc char(30) NULL, zkdm char(20) NOT NULL, zkmc char(50) NULL,
    sl int NULL, qmyz float NULL, bqzj float NULL, ljzj float NULL)
DECLARE companies CURSOR LOCAL FOR
    SELECT gsdm, gsmc FROM Pubgszl WHERE RTRIM(gsdm) LIKE RTRIM(@Gsdm) ORDER BY gsdm
OPEN companies
FETCH NEXT FROM companies INTO @gs, @gsmc
WHILE @@fetch_status = 0
BEGIN
    DECLARE states CURSOR LOCAL FOR
        SELECT zkdm, zkmc FROM FA_Syzk s WHERE s.gsdm = @gs AND RTRIM(s.zkdm) LIKE RTRIM(@zkdm)
          AND NOT EXISTS (SELECT * FROM FA_Syzk c WHERE c.gsdm = s.gsdm AND c.zkdm <> s.zkdm AND c.zkdm LIKE RTRIM(s.zkdm) + '%')
        ORDER BY zkdm
    OPEN states
    FETCH NEXT FROM states INTO @zk, @zkmc
    WHILE @@fetch_status = 0
    BEGIN
        SELECT @Sl = NULL, @Qmyz = NULL, @bqzj = NULL, @Ljzj = NULL
        EXEC FASP_SYZKMXQZ @gs, @zk, 'YZL', @Time, @Ywrq, @Sl OUTPUT, @Qmyz OUTPUT, @bqzj OUTPUT, @Ljzj OUTPUT
        IF @Qmyz > 0 INSERT INTO #rows VALUES (@gs, @gsmc, @zk, @zkmc, @Sl, @Qmyz, @bqzj, @Ljzj)
        FETCH NEXT FROM states INTO @zk, @zkmc
    END
    CLOSE states
    DEALLOCATE states
    FETCH NEXT FROM companies INTO @gs, @gsmc
END
CLOSE companies
DEALLOCATE companies
SELECT gsdm, gsmc, zkdm, zkmc, sl, qmyz, bqzj, ljzj FROM #rows
/* FASP_SYZKHZMXSJ END*/
GO

/* FASP_BMZC BEGIN*/
CREATE PROCEDURE FASP_BMZC @Gsdm char(12) = ' ', @Time char(8) = '19950231'
AS
-- Every card of the company's set at a day with the department, user department and category of
-- its month, ordered by user department.
SET NOCOUNT ON
DECLARE @Ywrq char(8)
SELECT @Ywrq = @Time
DECLARE @m char(6), @year char(4), @month int, @i int, @after varchar(600), @gsdq varchar(30),
    @n int, @qty float, @zje float, @yz float, @ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @gsdq = REPLACE(@Gsdm, '''', '''''')
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @m = LEFT(@Time, 6), @year = LEFT(@Time, 4), @month = CONVERT(int, SUBSTRING(@Time, 5, 2))
-- The set: audited cards entered by the day and not retired before its month, with the
-- department, category and user department of the month and the usage state of the day.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl
INTO #set FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > @m)
SELECT b.gddm, b.bdlx, b.bdrq, b.bddbh, b.bdqnr INTO #codes FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Y', 'T', 'U', 'S')
  AND ((b.bdlx <> 'S' AND LEFT(b.bdrq, 6) >= @m) OR (b.bdlx = 'S' AND b.bdrq > @Time))
SELECT gddm, bdlx, MIN(bddbh) AS bddbh INTO #earliest FROM #codes c
WHERE bdrq = (SELECT MIN(bdrq) FROM #codes e WHERE e.gddm = c.gddm AND e.bdlx = c.bdlx) GROUP BY gddm, bdlx
UPDATE #set SET bmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'Y' AND c.bddbh = e.bddbh
UPDATE #set SET lbdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'T' AND c.bddbh = e.bddbh
UPDATE #set SET sybmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'U' AND c.bddbh = e.bddbh
UPDATE #set SET zkdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'S' AND c.bddbh = e.bddbh
DELETE #set WHERE NOT (1 = 1)
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @ljzj = SUM(ljzj) FROM #set
SELECT @yz = @yz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Z', 'J') AND b.bdrq > @Time
SELECT @ljzj = @ljzj - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx = 'L' AND b.bdrq > @Time
-- Depreciation booked after the day's month: later years up to the business year, and the
-- months of the day's year after its month.
SELECT @ljzj = @ljzj - ISNULL(SUM(ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0)), 0) FROM FA_Zjfp z, #set s
WHERE z.gsdm = @Gsdm AND z.gddm = s.gddm AND z.kjnd > @year AND z.kjnd <= LEFT(@Ywrq, 4)
CREATE TABLE #amount (later float NULL, cur float NULL)
SELECT @after = '0', @i = @month + 1
WHILE @i <= 12
BEGIN
    SELECT @after = @after + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #amount SELECT SUM(' + @after + '), SUM(ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0))'
    + ' FROM FA_Zjfp z, #set s WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = s.gddm AND z.kjnd = ''' + @year + '''')
SELECT @ljzj = @ljzj - ISNULL(later, 0), @zje = ISNULL(cur, 0) FROM #amount
SELECT gddm, bmdm AS ssbmdm, sybmdm, lbdm FROM #set ORDER BY sybmdm, gddm
/* FASP_BMZC END*/
GO

/* FASP_GDZC BEGIN*/
CREATE PROCEDURE FASP_GDZC @Gsdm char(12) = ' ', @Bmdm char(12) = '02', @Lbdm char(20) = '02', @Type char(1) = 'D',
    @Time char(8) = '19950231'
AS
-- Card lists of the company's set at a day by department and category: 'D' with method and card
-- number, 'Y' the cards, 'N' those depreciated in the day's month, 'W' and 'S' the audited
-- additions and reductions of the month with the card's ways.
SET NOCOUNT ON
DECLARE @Ywrq char(8)
SELECT @Ywrq = @Time
DECLARE @m char(6), @year char(4), @month int, @i int, @after varchar(600), @gsdq varchar(30),
    @n int, @qty float, @zje float, @yz float, @ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
SELECT @gsdq = REPLACE(@Gsdm, '''', '''''')
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @m = LEFT(@Time, 6), @year = LEFT(@Time, 4), @month = CONVERT(int, SUBSTRING(@Time, 5, 2))
-- The set: audited cards entered by the day and not retired before its month, with the
-- department, category and user department of the month and the usage state of the day.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl
INTO #set FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > @m)
SELECT b.gddm, b.bdlx, b.bdrq, b.bddbh, b.bdqnr INTO #codes FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Y', 'T', 'U', 'S')
  AND ((b.bdlx <> 'S' AND LEFT(b.bdrq, 6) >= @m) OR (b.bdlx = 'S' AND b.bdrq > @Time))
SELECT gddm, bdlx, MIN(bddbh) AS bddbh INTO #earliest FROM #codes c
WHERE bdrq = (SELECT MIN(bdrq) FROM #codes e WHERE e.gddm = c.gddm AND e.bdlx = c.bdlx) GROUP BY gddm, bdlx
UPDATE #set SET bmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'Y' AND c.bddbh = e.bddbh
UPDATE #set SET lbdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'T' AND c.bddbh = e.bddbh
UPDATE #set SET sybmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'U' AND c.bddbh = e.bddbh
UPDATE #set SET zkdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #set.gddm AND e.bdlx = 'S' AND c.bddbh = e.bddbh
DELETE #set WHERE NOT (RTRIM(bmdm) LIKE RTRIM(@Bmdm) AND RTRIM(lbdm) LIKE RTRIM(@Lbdm))
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @ljzj = SUM(ljzj) FROM #set
SELECT @yz = @yz - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx IN ('Z', 'J') AND b.bdrq > @Time
SELECT @ljzj = @ljzj - ISNULL(SUM(CONVERT(float, b.bdhnr) - CONVERT(float, b.bdqnr)), 0) FROM FA_Bdd b, #set s
WHERE b.gsdm = @Gsdm AND b.gddm = s.gddm AND b.ysh = '1' AND b.bdlx = 'L' AND b.bdrq > @Time
-- Depreciation booked after the day's month: later years up to the business year, and the
-- months of the day's year after its month.
SELECT @ljzj = @ljzj - ISNULL(SUM(ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0)), 0) FROM FA_Zjfp z, #set s
WHERE z.gsdm = @Gsdm AND z.gddm = s.gddm AND z.kjnd > @year AND z.kjnd <= LEFT(@Ywrq, 4)
CREATE TABLE #amount (later float NULL, cur float NULL)
SELECT @after = '0', @i = @month + 1
WHILE @i <= 12
BEGIN
    SELECT @after = @after + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #amount SELECT SUM(' + @after + '), SUM(ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0))'
    + ' FROM FA_Zjfp z, #set s WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = s.gddm AND z.kjnd = ''' + @year + '''')
SELECT @ljzj = @ljzj - ISNULL(later, 0), @zje = ISNULL(cur, 0) FROM #amount
CREATE TABLE #month (gddm char(40) NOT NULL, zj float NULL)
EXEC ('INSERT INTO #month SELECT z.gddm, ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0)'
    + ' FROM FA_Zjfp z, #set s WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = s.gddm AND z.kjnd = ''' + @year + '''')
SELECT b.bdrq, RTRIM(ISNULL(k.zjfs, '')) + RTRIM(ISNULL(k.jsfs, '')) AS zjfs, CONVERT(char(4), '') AS zjfsdm, k.kpbh,
    k.gdmc AS zcmc, k.gddm, b.bdqnr, b.bdhnr, b.bddbh
INTO #ways FROM FA_Bdd b, FA_Kp k, #set s
WHERE @Type IN ('W', 'S') AND b.gsdm = @Gsdm AND b.gddm = s.gddm AND k.gsdm = @Gsdm AND k.gddm = s.gddm
  AND b.ysh = '1' AND b.bdlx IN ('1', '2') AND LEFT(b.bdrq, 6) = @m
UPDATE #ways SET zjfsdm = f.zjdm FROM FA_Zjfs f WHERE f.gsdm = @Gsdm AND RTRIM(f.zjfs) = #ways.zjfs
IF @Type = 'D'
    SELECT k.gddm, k.gdmc, k.zjff, k.kpbh, k.lrrq FROM FA_Kp k, #set s
    WHERE k.gsdm = @Gsdm AND k.gddm = s.gddm ORDER BY k.kpbh
ELSE IF @Type = 'Y'
    SELECT k.gddm, k.gdmc, k.lrrq FROM FA_Kp k, #set s WHERE k.gsdm = @Gsdm AND k.gddm = s.gddm ORDER BY k.gddm
ELSE IF @Type = 'N'
    SELECT k.gddm, k.gdmc, k.lrrq FROM FA_Kp k, #set s, #month z
    WHERE k.gsdm = @Gsdm AND k.gddm = s.gddm AND z.gddm = s.gddm AND z.zj > 0 ORDER BY k.gddm
ELSE IF @Type = 'W'
    SELECT bdrq, zjfs, zjfsdm, kpbh, zcmc, gddm, bdqnr, bdhnr FROM #ways ORDER BY bdrq, bddbh
ELSE IF @Type = 'S'
    SELECT bdrq, zjfs, zjfsdm, kpbh, gddm, zcmc, bdqnr, bdhnr FROM #ways ORDER BY bdrq, bddbh
/* FASP_GDZC END*/
GO

/* FA_BMHZTJB BEGIN*/
CREATE PROCEDURE FA_BMHZTJB @FindDate char(8), @EndDate char(8), @gsdm varchar(12), @lbdm varchar(40)
AS
-- Opening (FindDate) and closing (EndDate; empty: FindDate) totals of cost, accumulated
-- depreciation, salvage value and number of cards per department, each department summing its
-- own code and every code below it, then a total row 合计. Accumulated depreciation is corrected
-- by the changes only. Cards retired in the closing month count in the opening columns alone.
SET NOCOUNT ON
IF @gsdm IS NULL SELECT @gsdm = ' '
IF ISNULL(RTRIM(@EndDate), '') = '' SELECT @EndDate = @FindDate
-- The department or category of each card: that of its first change after the closing day.
SELECT gddm, MIN(bddbh) AS bddbh INTO #codes FROM FA_Bdd
WHERE gsdm = @gsdm AND ysh = '1' AND bdlx = 'Y' AND bdrq > @EndDate GROUP BY gddm
SELECT k.gddm, k.bmdm AS code, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.jcz, 0) AS jcz INTO #po FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @FindDate AND (ISNULL(@lbdm, '') IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= LEFT(@FindDate, 6))
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdqnr, b.bdhnr INTO #bo
FROM FA_Bdd b, #po p WHERE b.gsdm = @gsdm AND b.gddm = p.gddm AND b.ysh = '1' AND b.bdrq > @FindDate
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #fo FROM #bo GROUP BY gddm, kind
UPDATE #po SET yz = CONVERT(float, b.bdqnr) FROM #fo f, #bo b WHERE f.gddm = #po.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #po SET jcz = CONVERT(float, b.bdqnr) FROM #fo f, #bo b WHERE f.gddm = #po.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #po SET ljzj = ljzj + (SELECT SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) FROM #bo b
    WHERE b.gddm = #po.gddm AND b.kind = 'L') WHERE EXISTS (SELECT * FROM #bo b WHERE b.gddm = #po.gddm AND b.kind = 'L')
UPDATE #po SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #po.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = LEFT(@FindDate, 6) AND b.bdrq < @FindDate)
UPDATE #po SET code = RTRIM(b.bdqnr) FROM #codes c, FA_Bdd b WHERE c.gddm = #po.gddm AND b.gsdm = @gsdm AND b.bddbh = c.bddbh
SELECT k.gddm, k.bmdm AS code, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.jcz, 0) AS jcz INTO #pc FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @EndDate AND (ISNULL(@lbdm, '') IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > LEFT(@EndDate, 6))
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdqnr, b.bdhnr INTO #bc
FROM FA_Bdd b, #pc p WHERE b.gsdm = @gsdm AND b.gddm = p.gddm AND b.ysh = '1' AND b.bdrq > @EndDate
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #fc FROM #bc GROUP BY gddm, kind
UPDATE #pc SET yz = CONVERT(float, b.bdqnr) FROM #fc f, #bc b WHERE f.gddm = #pc.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #pc SET jcz = CONVERT(float, b.bdqnr) FROM #fc f, #bc b WHERE f.gddm = #pc.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #pc SET ljzj = ljzj + (SELECT SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) FROM #bc b
    WHERE b.gddm = #pc.gddm AND b.kind = 'L') WHERE EXISTS (SELECT * FROM #bc b WHERE b.gddm = #pc.gddm AND b.kind = 'L')
UPDATE #pc SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #pc.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = LEFT(@EndDate, 6) AND b.bdrq < @EndDate)
UPDATE #pc SET code = RTRIM(b.bdqnr) FROM #codes c, FA_Bdd b WHERE c.gddm = #pc.gddm AND b.gsdm = @gsdm AND b.bddbh = c.bddbh
SELECT code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #so FROM #po GROUP BY code
SELECT code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #sc FROM #pc GROUP BY code
SELECT t.bmdm AS dm, t.bmmc AS mc,
    ISNULL((SELECT SUM(yz) FROM #so WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS yz,
    ISNULL((SELECT SUM(yz) FROM #sc WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS qmyz,
    ISNULL((SELECT SUM(ljzj) FROM #so WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS ljzj,
    ISNULL((SELECT SUM(ljzj) FROM #sc WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS qmljzj,
    ISNULL((SELECT SUM(jcz) FROM #so WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS jcz,
    ISNULL((SELECT SUM(jcz) FROM #sc WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS qmjcz,
    ISNULL((SELECT SUM(sl) FROM #so WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS SL,
    ISNULL((SELECT SUM(sl) FROM #sc WHERE code LIKE RTRIM(t.bmdm) + '%'), 0) AS qmsl, 0 AS w
INTO #rows FROM PubBmxx t WHERE t.gsdm = @gsdm
INSERT INTO #rows SELECT '合计', '', ISNULL((SELECT SUM(yz) FROM #po), 0), ISNULL((SELECT SUM(yz) FROM #pc), 0),
    ISNULL((SELECT SUM(ljzj) FROM #po), 0), ISNULL((SELECT SUM(ljzj) FROM #pc), 0),
    ISNULL((SELECT SUM(jcz) FROM #po), 0), ISNULL((SELECT SUM(jcz) FROM #pc), 0),
    (SELECT COUNT(*) FROM #po), (SELECT COUNT(*) FROM #pc), 1
SELECT dm, mc, yz, qmyz, ljzj, qmljzj, jcz, qmjcz, SL, qmsl, w FROM #rows ORDER BY w, dm
/* FA_BMHZTJB END*/
GO

/* FA_LBHZTJB BEGIN*/
CREATE PROCEDURE FA_LBHZTJB @FindDate char(8), @EndDate char(8), @gsdm varchar(12), @bmdm varchar(12)
AS
-- Opening (FindDate) and closing (EndDate; empty: FindDate) totals per category, each category
-- summing its own code and every code below it, then a total row 合计; as FA_BMHZTJB, but a card
-- retired in the closing month still counts in the closing columns.
SET NOCOUNT ON
IF @gsdm IS NULL SELECT @gsdm = ' '
IF ISNULL(RTRIM(@EndDate), '') = '' SELECT @EndDate = @FindDate
-- The department or category of each card: that of its first change after the closing day.
SELECT gddm, MIN(bddbh) AS bddbh INTO #codes FROM FA_Bdd
WHERE gsdm = @gsdm AND ysh = '1' AND bdlx = 'T' AND bdrq > @EndDate GROUP BY gddm
SELECT k.gddm, k.lbdm AS code, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.jcz, 0) AS jcz INTO #po FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @FindDate AND (ISNULL(@bmdm, '') IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= LEFT(@FindDate, 6))
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdqnr, b.bdhnr INTO #bo
FROM FA_Bdd b, #po p WHERE b.gsdm = @gsdm AND b.gddm = p.gddm AND b.ysh = '1' AND b.bdrq > @FindDate
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #fo FROM #bo GROUP BY gddm, kind
UPDATE #po SET yz = CONVERT(float, b.bdqnr) FROM #fo f, #bo b WHERE f.gddm = #po.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #po SET jcz = CONVERT(float, b.bdqnr) FROM #fo f, #bo b WHERE f.gddm = #po.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #po SET ljzj = ljzj + (SELECT SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) FROM #bo b
    WHERE b.gddm = #po.gddm AND b.kind = 'L') WHERE EXISTS (SELECT * FROM #bo b WHERE b.gddm = #po.gddm AND b.kind = 'L')
UPDATE #po SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #po.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = LEFT(@FindDate, 6) AND b.bdrq < @FindDate)
UPDATE #po SET code = RTRIM(b.bdqnr) FROM #codes c, FA_Bdd b WHERE c.gddm = #po.gddm AND b.gsdm = @gsdm AND b.bddbh = c.bddbh
SELECT k.gddm, k.lbdm AS code, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.jcz, 0) AS jcz INTO #pc FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @EndDate AND (ISNULL(@bmdm, '') IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= LEFT(@EndDate, 6))
SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdqnr, b.bdhnr INTO #bc
FROM FA_Bdd b, #pc p WHERE b.gsdm = @gsdm AND b.gddm = p.gddm AND b.ysh = '1' AND b.bdrq > @EndDate
SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #fc FROM #bc GROUP BY gddm, kind
UPDATE #pc SET yz = CONVERT(float, b.bdqnr) FROM #fc f, #bc b WHERE f.gddm = #pc.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #pc SET jcz = CONVERT(float, b.bdqnr) FROM #fc f, #bc b WHERE f.gddm = #pc.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #pc SET ljzj = ljzj + (SELECT SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) FROM #bc b
    WHERE b.gddm = #pc.gddm AND b.kind = 'L') WHERE EXISTS (SELECT * FROM #bc b WHERE b.gddm = #pc.gddm AND b.kind = 'L')
UPDATE #pc SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #pc.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = LEFT(@EndDate, 6) AND b.bdrq < @EndDate)
UPDATE #pc SET code = RTRIM(b.bdqnr) FROM #codes c, FA_Bdd b WHERE c.gddm = #pc.gddm AND b.gsdm = @gsdm AND b.bddbh = c.bddbh
SELECT code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #so FROM #po GROUP BY code
SELECT code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #sc FROM #pc GROUP BY code
SELECT t.lbdm AS dm, t.lbmc AS mc,
    ISNULL((SELECT SUM(yz) FROM #so WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS yz,
    ISNULL((SELECT SUM(yz) FROM #sc WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS qmyz,
    ISNULL((SELECT SUM(ljzj) FROM #so WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS ljzj,
    ISNULL((SELECT SUM(ljzj) FROM #sc WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS qmljzj,
    ISNULL((SELECT SUM(jcz) FROM #so WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS jcz,
    ISNULL((SELECT SUM(jcz) FROM #sc WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS qmjcz,
    ISNULL((SELECT SUM(sl) FROM #so WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS SL,
    ISNULL((SELECT SUM(sl) FROM #sc WHERE code LIKE RTRIM(t.lbdm) + '%'), 0) AS qmsl, 0 AS w
INTO #rows FROM FA_Gdlb t WHERE t.gsdm = @gsdm
INSERT INTO #rows SELECT '合计', '', ISNULL((SELECT SUM(yz) FROM #po), 0), ISNULL((SELECT SUM(yz) FROM #pc), 0),
    ISNULL((SELECT SUM(ljzj) FROM #po), 0), ISNULL((SELECT SUM(ljzj) FROM #pc), 0),
    ISNULL((SELECT SUM(jcz) FROM #po), 0), ISNULL((SELECT SUM(jcz) FROM #pc), 0),
    (SELECT COUNT(*) FROM #po), (SELECT COUNT(*) FROM #pc), 1
SELECT dm, mc, yz, qmyz, ljzj, qmljzj, jcz, qmjcz, SL, qmsl, w FROM #rows ORDER BY w, dm
/* FA_LBHZTJB END*/
GO

/* FA_JTKPLBData BEGIN*/
CREATE PROCEDURE FA_JTKPLBData @sYM char(6), @gsdm varchar(12)
AS
-- The group's figures of a month by category: for every company whose code matches the pattern
-- ("%" all), one row per category of its cards as they stood at the month's end (those of
-- fa_RestKPdata): cost, accumulated depreciation, the month's depreciation and the quantity.
SET NOCOUNT ON
DECLARE @gs char(12)
CREATE TABLE #cards (kpbh int NOT NULL, gddm char(40) NOT NULL, gdmc char(50) NULL, lbdm char(40) NULL, lbmc char(50) NULL,
    bmdm char(12) NULL, bmmc char(30) NULL, sybm char(30) NULL, sybmdm char(12) NULL, zkdm char(4) NULL, zkmc char(24) NULL,
    yz float NULL, ljzj float NULL, jcz float NULL, gdgg char(16) NULL, yzje float NULL, yzjl float NULL, gsdm char(12) NULL)
IF @gsdm IS NULL SELECT @gsdm = '%'
DECLARE companies CURSOR LOCAL FOR
    SELECT DISTINCT gsdm FROM FA_Kp WHERE RTRIM(gsdm) LIKE RTRIM(@gsdm) ORDER BY gsdm
OPEN companies
FETCH NEXT FROM companies INTO @gs
WHILE @@fetch_status = 0
BEGIN
    INSERT INTO #cards (kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl)
        EXEC fa_RestKPdata @gs, @sYM
    UPDATE #cards SET gsdm = @gs WHERE gsdm IS NULL
    FETCH NEXT FROM companies INTO @gs
END
CLOSE companies
DEALLOCATE companies
SELECT c.gsdm, c.lbdm, MAX(c.lbmc) AS lbmc, SUM(c.yz) AS yz, SUM(c.ljzj) AS ljzj, SUM(c.yzje) AS yzj,
    SUM(ISNULL(k.gdsl, 1)) AS sl
FROM #cards c, FA_Kp k WHERE k.gsdm = c.gsdm AND k.kpbh = c.kpbh
GROUP BY c.gsdm, c.lbdm ORDER BY c.gsdm, c.lbdm
/* FA_JTKPLBData END*/
GO

/* FA_JTKPZKData BEGIN*/
CREATE PROCEDURE FA_JTKPZKData @sYM char(6), @gsdm varchar(12)
AS
-- The group's figures of a month by usage state, as FA_JTKPLBData by category.
SET NOCOUNT ON
DECLARE @gs char(12)
CREATE TABLE #cards (kpbh int NOT NULL, gddm char(40) NOT NULL, gdmc char(50) NULL, lbdm char(40) NULL, lbmc char(50) NULL,
    bmdm char(12) NULL, bmmc char(30) NULL, sybm char(30) NULL, sybmdm char(12) NULL, zkdm char(4) NULL, zkmc char(24) NULL,
    yz float NULL, ljzj float NULL, jcz float NULL, gdgg char(16) NULL, yzje float NULL, yzjl float NULL, gsdm char(12) NULL)
IF @gsdm IS NULL SELECT @gsdm = '%'
DECLARE companies CURSOR LOCAL FOR
    SELECT DISTINCT gsdm FROM FA_Kp WHERE RTRIM(gsdm) LIKE RTRIM(@gsdm) ORDER BY gsdm
OPEN companies
FETCH NEXT FROM companies INTO @gs
WHILE @@fetch_status = 0
BEGIN
    INSERT INTO #cards (kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl)
        EXEC fa_RestKPdata @gs, @sYM
    UPDATE #cards SET gsdm = @gs WHERE gsdm IS NULL
    FETCH NEXT FROM companies INTO @gs
END
CLOSE companies
DEALLOCATE companies
SELECT c.gsdm, c.zkdm, MAX(c.zkmc) AS zkmc, SUM(c.yz) AS yz, SUM(c.ljzj) AS ljzj, SUM(c.yzje) AS yzj,
    SUM(ISNULL(k.gdsl, 1)) AS sl
FROM #cards c, FA_Kp k WHERE k.gsdm = c.gsdm AND k.kpbh = c.kpbh
GROUP BY c.gsdm, c.zkdm ORDER BY c.gsdm, c.zkdm
/* FA_JTKPZKData END*/
GO

/* FASP_KPDATAQM BEGIN*/
CREATE PROCEDURE FASP_KPDATAQM @gsdm varchar(12), @sYM char(6)
AS
-- The company's month-end snapshot: its cards as they stood at the end of the period, as
-- fa_RestKPdata gives them, except that a card reduced in the period keeps its cost and
-- accumulated depreciation of before the reduction (the yearly statistics read the reductions
-- from there).
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30), @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2))
SELECT @after = @sYM + '99'
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, jczl, gdgg, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj, CONVERT(numeric(16,2), 0) AS ygzl, CONVERT(char(24), '') AS zjffmc INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @after, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
CREATE TABLE #zj (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL, rate float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #zj (gddm, later, upto, cur, rate) SELECT z.gddm, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ', SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zjl' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ' FROM FA_Zjfp z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_zj ON #zj (gddm)
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0) FROM #zj d WHERE d.gddm = #kp.gddm
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET sybmdm = t.bmdm, sybm = t.bmmc FROM #first f, #bd b, PubBmxx t
WHERE f.gddm = #kp.gddm AND f.kind = 'U' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
UPDATE #kp SET zkdm = t.zkdm, zkmc = t.zkmc FROM #first f, #bd b, FA_Syzk t
WHERE f.gddm = #kp.gddm AND f.kind = 'S' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.zkdm = RTRIM(b.bdqnr)
UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
  AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
UPDATE #kp SET yzje = 0, yzjl = 0
UPDATE #kp SET yzje = ISNULL(d.cur, 0), yzjl = ISNULL(d.rate, 0) FROM #zj d WHERE d.gddm = #kp.gddm
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl
FROM #kp ORDER BY gddm
/* FASP_KPDATAQM END*/
GO

/* FASP_JTKPDATAQM BEGIN*/
CREATE PROCEDURE FASP_JTKPDATAQM @gsdm varchar(12), @sYM char(6)
AS
-- The month-end snapshots of FASP_KPDATAQM of every company whose code matches the pattern ("%"
-- all), with their company code, in company and asset-code order.
SET NOCOUNT ON
DECLARE @gs char(12)
CREATE TABLE #cards (kpbh int NOT NULL, gddm char(40) NOT NULL, gdmc char(50) NULL, lbdm char(40) NULL, lbmc char(50) NULL,
    bmdm char(12) NULL, bmmc char(30) NULL, sybm char(30) NULL, sybmdm char(12) NULL, zkdm char(4) NULL, zkmc char(24) NULL,
    yz float NULL, ljzj float NULL, jcz float NULL, gdgg char(16) NULL, yzje float NULL, yzjl float NULL, gsdm char(12) NULL)
IF @gsdm IS NULL SELECT @gsdm = '%'
DECLARE companies CURSOR LOCAL FOR
    SELECT DISTINCT gsdm FROM FA_Kp WHERE RTRIM(gsdm) LIKE RTRIM(@gsdm) ORDER BY gsdm
OPEN companies
FETCH NEXT FROM companies INTO @gs
WHILE @@fetch_status = 0
BEGIN
    INSERT INTO #cards (kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl)
        EXEC FASP_KPDATAQM @gs, @sYM
    UPDATE #cards SET gsdm = @gs WHERE gsdm IS NULL
    FETCH NEXT FROM companies INTO @gs
END
CLOSE companies
DEALLOCATE companies
SELECT gsdm, kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl
FROM #cards ORDER BY gsdm, gddm
/* FASP_JTKPDATAQM END*/
GO

/* FA_GDZCData BEGIN*/
CREATE PROCEDURE FA_GDZCData @gsdm varchar(12), @gddm varchar(40), @sYM char(6)
AS
-- One card as it stood at the end of the period, as FASP_ONEKPDATA gives it.
SET NOCOUNT ON
EXEC FASP_ONEKPDATA @gsdm, @sYM, @gddm, 'M'
/* FA_GDZCData END*/
GO

/* FASP_BDSHXH BEGIN*/
CREATE PROCEDURE FASP_BDSHXH @gsdm varchar(12), @gddm varchar(40) = NULL, @sYMD char(8) = NULL, @bdbh int = NULL, @shr varchar(10),
    @sType char(1)
AS
-- Audits ('1') or takes back the audit ('0') of one change record (by bdbh) or of one card (by
-- gddm, which must have been entered by the day sYMD); the auditor is shr. Returns the number
-- of rows changed as n; any other kind changes nothing.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sType NOT IN ('0', '1')
BEGIN
    SELECT 0 AS n
    RETURN
END
DECLARE @n int
IF @bdbh IS NOT NULL
BEGIN
    UPDATE FA_Bdd SET ysh = @sType, sxr = CASE WHEN @sType = '1' THEN @shr ELSE NULL END
    WHERE gsdm = @gsdm AND bddbh = @bdbh AND ysh <> @sType
    SELECT @n = @@rowcount
END
ELSE
BEGIN
    UPDATE FA_Kp SET ysh = @sType, shr = CASE WHEN @sType = '1' THEN @shr ELSE NULL END
    WHERE gsdm = @gsdm AND gddm = @gddm AND ysh <> @sType AND lrrq <= ISNULL(@sYMD, lrrq)
    SELECT @n = @@rowcount
END
SELECT @n AS n
/* FASP_BDSHXH END*/
GO

/* FA_GDSumMonthByCode BEGIN*/
CREATE PROCEDURE FA_GDSumMonthByCode @sYM char(6), @gsdm varchar(12), @column char(4), @len int, @sh char(1)
AS
-- The two states of FA_GDSumData of a month, its start (the day yyyymm00) and its end (the day
-- yyyymm32), for every code prefix of one length at once: the company's cards ('1' audited
-- ones, '0' all) in use then, grouped by the first @len characters of their department
-- (@column 'bmdm') or category ('lbdm') code, one row a prefix (dm) with the start's cost,
-- accumulated depreciation and salvage value (yz0, ljzj0, jcz0), the end's (yz1, ljzj1, jcz1),
-- the accumulated depreciation of both without the month's, and the month's depreciation
-- (yzje). A card started in the month counts at the end only.
SET NOCOUNT ON
DECLARE @year char(4), @month int, @i int, @upto varchar(600), @gsdq varchar(30)
DECLARE @start char(8), @end char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT @gsdq = REPLACE(@gsdm, '''', '''''')
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @year = LEFT(@sYM, 4), @month = CONVERT(int, RIGHT(@sYM, 2)), @start = @sYM + '00', @end = @sYM + '32'
SELECT gddm, lbdm, bmdm, yz, ljzj, jcz, yz AS yz0, ljzj AS ljzj0, jcz AS jcz0, yzje,
    CASE WHEN ISNULL(k.ksrq, '') < @start THEN 1 ELSE 0 END AS started INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sh = '0' OR k.ysh = '1') AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM)
  AND ISNULL(k.ksrq, '') < @end
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
-- The end: the changes after the month taken back, a card reduced in the month at no cost.
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @end, '1'
UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
UPDATE #kp SET yz = 0 WHERE EXISTS (SELECT * FROM FA_Bdd b WHERE b.gsdm = @gsdm AND b.gddm = #kp.gddm
    AND b.bdlx = '2' AND b.ysh = '1' AND LEFT(b.bdrq, 6) = @sYM)
-- The start: the changes of the month on taken back.
DROP TABLE #bd
DROP TABLE #first
DROP TABLE #sum
CREATE TABLE #bd (bddbh int NOT NULL, gddm char(40) NOT NULL, kind char(1) NOT NULL, bdqnr char(40) NOT NULL, bdhnr char(40) NOT NULL)
CREATE TABLE #first (gddm char(40) NOT NULL, kind char(1) NOT NULL, bddbh int NOT NULL)
CREATE TABLE #sum (gddm char(40) NOT NULL, kind char(1) NOT NULL, back float NULL)
EXEC fa_KPLaterChanges @gsdm, @start, '1'
UPDATE #kp SET yz0 = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
UPDATE #kp SET ljzj0 = ljzj0 + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
UPDATE #kp SET jcz0 = CONVERT(float, b.bdqnr) FROM #first f, #bd b
WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
-- The depreciation booked from the month on taken back from both; the month's own.
CREATE TABLE #zj (gddm char(40) NOT NULL, later float NULL, upto float NULL, cur float NULL)
SELECT @upto = '0', @i = 1
WHILE @i <= @month - 1
BEGIN
    SELECT @upto = @upto + ' + ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @i), 2) + ', 0)', @i = @i + 1
END
EXEC ('INSERT INTO #zj (gddm, later, upto, cur) SELECT z.gddm, SUM(ISNULL(zj01, 0) + ISNULL(zj02, 0) + ISNULL(zj03, 0) + ISNULL(zj04, 0) + ISNULL(zj05, 0) + ISNULL(zj06, 0) + ISNULL(zj07, 0) + ISNULL(zj08, 0) + ISNULL(zj09, 0) + ISNULL(zj10, 0) + ISNULL(zj11, 0) + ISNULL(zj12, 0)),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ' + @upto + ' ELSE 0 END),'
    + ' SUM(CASE WHEN z.kjnd = ''' + @year + ''' THEN ISNULL(z.zj' + RIGHT('0' + CONVERT(varchar(2), @month), 2) + ', 0) ELSE 0 END)'
    + ' FROM FA_Zjfp z, #kp k WHERE z.gsdm = ''' + @gsdq + ''' AND z.gddm = k.gddm AND z.kjnd >= ''' + @year + ''' GROUP BY z.gddm')
CREATE INDEX i_zj ON #zj (gddm)
UPDATE #kp SET yzje = 0
UPDATE #kp SET ljzj = ljzj - ISNULL(d.later, 0) + ISNULL(d.upto, 0), ljzj0 = ljzj0 - ISNULL(d.later, 0) + ISNULL(d.upto, 0),
    yzje = ISNULL(d.cur, 0) FROM #zj d WHERE d.gddm = #kp.gddm
SELECT LEFT(CASE @column WHEN 'lbdm' THEN lbdm ELSE bmdm END, @len) AS dm,
    ISNULL(SUM(CASE WHEN started = 1 THEN yz0 ELSE 0 END), 0) AS yz0,
    ISNULL(SUM(CASE WHEN started = 1 THEN ljzj0 ELSE 0 END), 0) AS ljzj0,
    ISNULL(SUM(CASE WHEN started = 1 THEN jcz0 ELSE 0 END), 0) AS jcz0,
    ISNULL(SUM(yz), 0) AS yz1, ISNULL(SUM(ljzj), 0) AS ljzj1, ISNULL(SUM(jcz), 0) AS jcz1,
    ISNULL(SUM(yzje), 0) AS yzje FROM #kp
GROUP BY LEFT(CASE @column WHEN 'lbdm' THEN lbdm ELSE bmdm END, @len) ORDER BY dm
/* FA_GDSumMonthByCode END*/
GO
