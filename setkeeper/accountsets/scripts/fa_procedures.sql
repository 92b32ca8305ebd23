-- The fixed-asset procedures of an account set. Each object stands in a block between its
-- BEGIN and END marker comments; the creation runs every block as one batch, and the GO lines
-- let isql run the file as it is.
--
-- The card table holds only the present state of each card; the change records FA_Bdd and the
-- depreciation and workload tables FA_Zjfp and FA_Gzl hold everything booked since. A card as
-- it stood at a past period or day is its present row corrected over the records dated after
-- it: a kind's value then is the before-value of the card's first record of that kind in the
-- window (smallest running number, or earliest date for the codes of a day's set), or the
-- present value corrected by the differences of all its records. Dates are texts, yyyymmdd,
-- periods yyyymm. Every procedure that shows cards as they stood copies the selected cards
-- into #kp and has fa_KPRollBack make the corrections it names, one statement per kind.

/* fa_KPRollBack BEGIN*/
CREATE PROCEDURE fa_KPRollBack @gsdm varchar(12), @after char(8), @steps varchar(255), @audited char(1) = '1'
AS
-- Takes the cards of the caller's #kp (one row a card by gddm, with the columns its steps set)
-- back to the day @after: over the change records of those cards dated after it, audited ones
-- ('1') or all ('0'), and over the depreciation and workload booked after it. A period is a
-- day too: yyyymm99 stands for the end of the period yyyymm, yyyymm00 for its start; any other
-- day for the day itself, before its month's depreciation is booked. @steps names the
-- corrections to make, separated by blanks; they are made in this order:
--   yz        cost: the before-value of the card's first (smallest number) Z or J record
--   yz+       cost: the present one less the differences (after less before) of all of them
--   salvage   jcz and jczl from the card's C or A record of the earliest date: C gives jcz and
--             jczl = jcz / yz, A gives jczl and jcz = yz * jczl
--   ljzj      accumulated depreciation: plus before less after of the L records
--   zj        accumulated depreciation: less every month of the rows of FA_Zjfp from the day's
--             year on, plus that year's months to the period's month at its end, to the month
--             before it otherwise
--   yzje      yzje and yzjl: the amount and rate of the day's month in the year's row, 0 without
--   gz, ygzl  the same as zj and yzje for the accumulated workload ljgzl and the month's ygzl
--   gzzl, jcz, jczl, yjnx, zjff: the before-value of the first G, C, A, N, F record
--   gzzl+, jcz+: the present value less the differences, as yz+
--   bm, sybm, zk, lb: bmdm and bmmc, sybmdm and sybm, zkdm and zkmc, lbdm and lbmc from the
--             first Y, U, S and T record, where the code is one of the company's
--   bmdm, lbdm: the code alone, found the same way; bmdm=, lbdm=: as the record has it
--   codes     the codes of the cards of a day: bmdm, lbdm, sybmdm from the audited Y, T, U
--             records dated in the day's month or later, zkdm from the S records after the day,
--             each from the record of the earliest date, as the record has it
--   reduced   cost 0 for a card with an audited reduction (kind '2') dated in the day's month
--             before the day; reduced0 accumulated depreciation 0 as well
--   entered   the card as it was entered: the system's record of a new card's accumulated
--             depreciation ("新增资产(系统)") is no change to take back
-- The system's own record of a reduction ("资产减少(系统)") is never a change to take back: a
-- reduced card keeps its accumulated depreciation.
SET NOCOUNT ON
IF NOT EXISTS (SELECT * FROM #kp) RETURN
DECLARE @s varchar(260), @rest varchar(260), @m char(6), @year char(4), @month int, @kept int
SELECT @s = ' ' + @steps + ' ', @m = LEFT(@after, 6), @year = LEFT(@after, 4),
    @month = CASE WHEN SUBSTRING(@after, 5, 2) LIKE '[0-9][0-9]' THEN CONVERT(int, SUBSTRING(@after, 5, 2)) ELSE 0 END
SELECT @kept = CASE WHEN RIGHT(@after, 2) = '99' THEN @month ELSE @month - 1 END
-- The records of the window of the kinds the steps read, each card's first of each kind and
-- the sum of before less after of each amount kind, unless only steps without records are
-- asked for.
SELECT @rest = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(@s,
    ' codes ', ' '), ' zj ', ' '), ' yzje ', ' '), ' gz ', ' '), ' ygzl ', ' '), ' reduced ', ' '),
    ' reduced0 ', ' '), ' entered ', ' ')
IF LTRIM(@rest) <> ''
BEGIN
    SELECT b.bddbh, b.gddm, CASE WHEN b.bdlx = 'J' THEN 'Z' ELSE b.bdlx END AS kind, b.bdrq, b.bdqnr, b.bdhnr
    INTO #bd FROM FA_Bdd b, #kp k
    WHERE b.gsdm = @gsdm AND b.gddm = k.gddm AND (@audited = '0' OR b.ysh = '1') AND b.bdrq > @after
      AND b.bdlx IN ('Z', 'J', 'L', 'G', 'C', 'A', 'N', 'F', 'Y', 'U', 'S', 'T')
      AND NOT (b.bdlx = 'L' AND RTRIM(ISNULL(b.bmyy, '')) = '资产减少(系统)')
      AND NOT (b.bdlx = 'L' AND RTRIM(ISNULL(b.bmyy, '')) = '新增资产(系统)' AND CHARINDEX(' entered ', @s) > 0)
    SELECT gddm, kind, MIN(bddbh) AS bddbh INTO #first FROM #bd GROUP BY gddm, kind
    SELECT gddm, kind, SUM(CONVERT(float, bdqnr) - CONVERT(float, bdhnr)) AS back INTO #sum
    FROM #bd WHERE kind IN ('Z', 'L', 'G', 'C') GROUP BY gddm, kind
    CREATE INDEX i_bd ON #bd (bddbh)
    CREATE INDEX i_first ON #first (gddm, kind)
    CREATE INDEX i_sum ON #sum (gddm, kind)
    IF CHARINDEX(' yz ', @s) > 0
        UPDATE #kp SET yz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'Z' AND b.bddbh = f.bddbh
    IF CHARINDEX(' yz+ ', @s) > 0
        UPDATE #kp SET yz = yz + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'Z'
    IF CHARINDEX(' salvage ', @s) > 0
    BEGIN
        SELECT gddm, MIN(bdrq) AS bdrq INTO #salvageday FROM #bd WHERE kind IN ('C', 'A') GROUP BY gddm
        SELECT b.gddm, MIN(b.bddbh) AS bddbh INTO #salvage FROM #bd b, #salvageday d
        WHERE b.gddm = d.gddm AND b.kind IN ('C', 'A') AND b.bdrq = d.bdrq GROUP BY b.gddm
        UPDATE #kp SET jcz = CASE WHEN b.kind = 'C' THEN CONVERT(float, b.bdqnr) ELSE yz * CONVERT(float, b.bdqnr) END,
            jczl = CASE WHEN b.kind = 'A' THEN CONVERT(float, b.bdqnr) WHEN yz = 0 THEN 0 ELSE CONVERT(float, b.bdqnr) / yz END
        FROM #salvage f, #bd b WHERE f.gddm = #kp.gddm AND b.bddbh = f.bddbh
    END
    IF CHARINDEX(' ljzj ', @s) > 0
        UPDATE #kp SET ljzj = ljzj + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'L'
    IF CHARINDEX(' gzzl ', @s) > 0
        UPDATE #kp SET gzzl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'G' AND b.bddbh = f.bddbh
    IF CHARINDEX(' gzzl+ ', @s) > 0
        UPDATE #kp SET gzzl = gzzl + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'G'
    IF CHARINDEX(' jcz ', @s) > 0
        UPDATE #kp SET jcz = CONVERT(float, b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'C' AND b.bddbh = f.bddbh
    IF CHARINDEX(' jcz+ ', @s) > 0
        UPDATE #kp SET jcz = jcz + s.back FROM #sum s WHERE s.gddm = #kp.gddm AND s.kind = 'C'
    IF CHARINDEX(' jczl ', @s) > 0
        UPDATE #kp SET jczl = CONVERT(float, b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'A' AND b.bddbh = f.bddbh
    IF CHARINDEX(' yjnx ', @s) > 0
        UPDATE #kp SET yjnx = CONVERT(int, b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'N' AND b.bddbh = f.bddbh
    IF CHARINDEX(' zjff ', @s) > 0
        UPDATE #kp SET zjff = CONVERT(int, b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'F' AND b.bddbh = f.bddbh
    IF CHARINDEX(' bm ', @s) > 0
        UPDATE #kp SET bmdm = t.bmdm, bmmc = t.bmmc FROM #first f, #bd b, PubBmxx t
        WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
    IF CHARINDEX(' bmdm ', @s) > 0
        UPDATE #kp SET bmdm = t.bmdm FROM #first f, #bd b, PubBmxx t
        WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
    IF CHARINDEX(' bmdm= ', @s) > 0
        UPDATE #kp SET bmdm = RTRIM(b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'Y' AND b.bddbh = f.bddbh
    IF CHARINDEX(' sybm ', @s) > 0
        UPDATE #kp SET sybmdm = t.bmdm, sybm = t.bmmc FROM #first f, #bd b, PubBmxx t
        WHERE f.gddm = #kp.gddm AND f.kind = 'U' AND b.bddbh = f.bddbh AND t.gsdm = @gsdm AND t.bmdm = RTRIM(b.bdqnr)
    IF CHARINDEX(' zk ', @s) > 0
        UPDATE #kp SET zkdm = t.zkdm, zkmc = t.zkmc FROM #first f, #bd b, FA_Syzk t
        WHERE f.gddm = #kp.gddm AND f.kind = 'S' AND b.bddbh = f.bddbh AND t.gsdm = @gsdm AND t.zkdm = RTRIM(b.bdqnr)
    IF CHARINDEX(' lb ', @s) > 0
        UPDATE #kp SET lbdm = t.lbdm, lbmc = t.lbmc FROM #first f, #bd b, FA_Gdlb t
        WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
    IF CHARINDEX(' lbdm ', @s) > 0
        UPDATE #kp SET lbdm = t.lbdm FROM #first f, #bd b, FA_Gdlb t
        WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh AND t.gsdm = @gsdm AND t.lbdm = RTRIM(b.bdqnr)
    IF CHARINDEX(' lbdm= ', @s) > 0
        UPDATE #kp SET lbdm = RTRIM(b.bdqnr) FROM #first f, #bd b
        WHERE f.gddm = #kp.gddm AND f.kind = 'T' AND b.bddbh = f.bddbh
END
IF CHARINDEX(' zj ', @s) > 0 OR CHARINDEX(' yzje ', @s) > 0
BEGIN
    -- A card's row of the day's year (one at most) gives the day's month and the months after
    -- those kept; each step writes only the cards it changes. A card without the row has no
    -- amount of the month.
    IF CHARINDEX(' yzje ', @s) > 0
        UPDATE #kp SET yzje = 0, yzjl = 0 WHERE ISNULL(yzje, 1) <> 0 OR ISNULL(yzjl, 1) <> 0
    IF CHARINDEX(' zj ', @s) > 0 AND CHARINDEX(' yzje ', @s) > 0
        UPDATE #kp SET ljzj = ljzj - (CASE WHEN @kept < 1 THEN ISNULL(z.zj01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.zj02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.zj03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.zj04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.zj05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.zj06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.zj07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.zj08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.zj09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.zj10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.zj11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.zj12, 0) ELSE 0 END),
            yzje = ISNULL(CASE @month WHEN 1 THEN z.zj01 WHEN 2 THEN z.zj02 WHEN 3 THEN z.zj03 WHEN 4 THEN z.zj04 WHEN 5 THEN z.zj05 WHEN 6 THEN z.zj06 WHEN 7 THEN z.zj07 WHEN 8 THEN z.zj08 WHEN 9 THEN z.zj09 WHEN 10 THEN z.zj10 WHEN 11 THEN z.zj11 WHEN 12 THEN z.zj12 END, 0),
            yzjl = ISNULL(CASE @month WHEN 1 THEN z.zjl01 WHEN 2 THEN z.zjl02 WHEN 3 THEN z.zjl03 WHEN 4 THEN z.zjl04 WHEN 5 THEN z.zjl05 WHEN 6 THEN z.zjl06 WHEN 7 THEN z.zjl07 WHEN 8 THEN z.zjl08 WHEN 9 THEN z.zjl09 WHEN 10 THEN z.zjl10 WHEN 11 THEN z.zjl11 WHEN 12 THEN z.zjl12 END, 0)
        FROM FA_Zjfp z WHERE z.gsdm = @gsdm AND z.gddm = #kp.gddm AND z.kjnd = @year
          AND (CASE WHEN @kept < 1 THEN ISNULL(z.zj01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.zj02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.zj03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.zj04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.zj05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.zj06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.zj07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.zj08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.zj09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.zj10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.zj11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.zj12, 0) ELSE 0 END <> 0
            OR ISNULL(CASE @month WHEN 1 THEN z.zj01 WHEN 2 THEN z.zj02 WHEN 3 THEN z.zj03 WHEN 4 THEN z.zj04 WHEN 5 THEN z.zj05 WHEN 6 THEN z.zj06 WHEN 7 THEN z.zj07 WHEN 8 THEN z.zj08 WHEN 9 THEN z.zj09 WHEN 10 THEN z.zj10 WHEN 11 THEN z.zj11 WHEN 12 THEN z.zj12 END, 0) <> 0
            OR ISNULL(CASE @month WHEN 1 THEN z.zjl01 WHEN 2 THEN z.zjl02 WHEN 3 THEN z.zjl03 WHEN 4 THEN z.zjl04 WHEN 5 THEN z.zjl05 WHEN 6 THEN z.zjl06 WHEN 7 THEN z.zjl07 WHEN 8 THEN z.zjl08 WHEN 9 THEN z.zjl09 WHEN 10 THEN z.zjl10 WHEN 11 THEN z.zjl11 WHEN 12 THEN z.zjl12 END, 0) <> 0)
    ELSE IF CHARINDEX(' zj ', @s) > 0
        UPDATE #kp SET ljzj = ljzj - (CASE WHEN @kept < 1 THEN ISNULL(z.zj01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.zj02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.zj03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.zj04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.zj05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.zj06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.zj07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.zj08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.zj09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.zj10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.zj11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.zj12, 0) ELSE 0 END)
        FROM FA_Zjfp z WHERE z.gsdm = @gsdm AND z.gddm = #kp.gddm AND z.kjnd = @year
          AND CASE WHEN @kept < 1 THEN ISNULL(z.zj01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.zj02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.zj03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.zj04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.zj05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.zj06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.zj07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.zj08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.zj09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.zj10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.zj11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.zj12, 0) ELSE 0 END <> 0
    ELSE
        UPDATE #kp SET yzje = ISNULL(CASE @month WHEN 1 THEN z.zj01 WHEN 2 THEN z.zj02 WHEN 3 THEN z.zj03 WHEN 4 THEN z.zj04 WHEN 5 THEN z.zj05 WHEN 6 THEN z.zj06 WHEN 7 THEN z.zj07 WHEN 8 THEN z.zj08 WHEN 9 THEN z.zj09 WHEN 10 THEN z.zj10 WHEN 11 THEN z.zj11 WHEN 12 THEN z.zj12 END, 0),
            yzjl = ISNULL(CASE @month WHEN 1 THEN z.zjl01 WHEN 2 THEN z.zjl02 WHEN 3 THEN z.zjl03 WHEN 4 THEN z.zjl04 WHEN 5 THEN z.zjl05 WHEN 6 THEN z.zjl06 WHEN 7 THEN z.zjl07 WHEN 8 THEN z.zjl08 WHEN 9 THEN z.zjl09 WHEN 10 THEN z.zjl10 WHEN 11 THEN z.zjl11 WHEN 12 THEN z.zjl12 END, 0)
        FROM FA_Zjfp z WHERE z.gsdm = @gsdm AND z.gddm = #kp.gddm AND z.kjnd = @year
          AND (ISNULL(CASE @month WHEN 1 THEN z.zj01 WHEN 2 THEN z.zj02 WHEN 3 THEN z.zj03 WHEN 4 THEN z.zj04 WHEN 5 THEN z.zj05 WHEN 6 THEN z.zj06 WHEN 7 THEN z.zj07 WHEN 8 THEN z.zj08 WHEN 9 THEN z.zj09 WHEN 10 THEN z.zj10 WHEN 11 THEN z.zj11 WHEN 12 THEN z.zj12 END, 0) <> 0
            OR ISNULL(CASE @month WHEN 1 THEN z.zjl01 WHEN 2 THEN z.zjl02 WHEN 3 THEN z.zjl03 WHEN 4 THEN z.zjl04 WHEN 5 THEN z.zjl05 WHEN 6 THEN z.zjl06 WHEN 7 THEN z.zjl07 WHEN 8 THEN z.zjl08 WHEN 9 THEN z.zjl09 WHEN 10 THEN z.zjl10 WHEN 11 THEN z.zjl11 WHEN 12 THEN z.zjl12 END, 0) <> 0)
    -- Then every month of the later years' rows.
    IF CHARINDEX(' zj ', @s) > 0
        UPDATE #kp SET ljzj = ljzj - d.later
        FROM (SELECT z.gddm, CONVERT(float, SUM(ISNULL(z.zj01, 0) + ISNULL(z.zj02, 0) + ISNULL(z.zj03, 0) + ISNULL(z.zj04, 0) + ISNULL(z.zj05, 0) + ISNULL(z.zj06, 0) + ISNULL(z.zj07, 0) + ISNULL(z.zj08, 0) + ISNULL(z.zj09, 0) + ISNULL(z.zj10, 0) + ISNULL(z.zj11, 0) + ISNULL(z.zj12, 0))) AS later
              FROM FA_Zjfp z, #kp k WHERE z.gsdm = @gsdm AND z.gddm = k.gddm AND z.kjnd > @year GROUP BY z.gddm) d
        WHERE d.gddm = #kp.gddm AND d.later <> 0
END
IF CHARINDEX(' gz ', @s) > 0 OR CHARINDEX(' ygzl ', @s) > 0
BEGIN
    IF CHARINDEX(' ygzl ', @s) > 0
        UPDATE #kp SET ygzl = 0 WHERE ISNULL(ygzl, 1) <> 0
    IF CHARINDEX(' gz ', @s) > 0 AND CHARINDEX(' ygzl ', @s) > 0
        UPDATE #kp SET ljgzl = ljgzl - (CASE WHEN @kept < 1 THEN ISNULL(z.gzl01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.gzl02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.gzl03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.gzl04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.gzl05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.gzl06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.gzl07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.gzl08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.gzl09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.gzl10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.gzl11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.gzl12, 0) ELSE 0 END),
            ygzl = ISNULL(CASE @month WHEN 1 THEN z.gzl01 WHEN 2 THEN z.gzl02 WHEN 3 THEN z.gzl03 WHEN 4 THEN z.gzl04 WHEN 5 THEN z.gzl05 WHEN 6 THEN z.gzl06 WHEN 7 THEN z.gzl07 WHEN 8 THEN z.gzl08 WHEN 9 THEN z.gzl09 WHEN 10 THEN z.gzl10 WHEN 11 THEN z.gzl11 WHEN 12 THEN z.gzl12 END, 0)
        FROM FA_Gzl z WHERE z.gsdm = @gsdm AND z.gddm = #kp.gddm AND z.kjnd = @year
          AND (CASE WHEN @kept < 1 THEN ISNULL(z.gzl01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.gzl02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.gzl03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.gzl04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.gzl05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.gzl06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.gzl07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.gzl08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.gzl09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.gzl10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.gzl11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.gzl12, 0) ELSE 0 END <> 0
            OR ISNULL(CASE @month WHEN 1 THEN z.gzl01 WHEN 2 THEN z.gzl02 WHEN 3 THEN z.gzl03 WHEN 4 THEN z.gzl04 WHEN 5 THEN z.gzl05 WHEN 6 THEN z.gzl06 WHEN 7 THEN z.gzl07 WHEN 8 THEN z.gzl08 WHEN 9 THEN z.gzl09 WHEN 10 THEN z.gzl10 WHEN 11 THEN z.gzl11 WHEN 12 THEN z.gzl12 END, 0) <> 0)
    ELSE IF CHARINDEX(' gz ', @s) > 0
        UPDATE #kp SET ljgzl = ljgzl - (CASE WHEN @kept < 1 THEN ISNULL(z.gzl01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.gzl02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.gzl03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.gzl04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.gzl05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.gzl06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.gzl07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.gzl08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.gzl09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.gzl10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.gzl11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.gzl12, 0) ELSE 0 END)
        FROM FA_Gzl z WHERE z.gsdm = @gsdm AND z.gddm = #kp.gddm AND z.kjnd = @year
          AND CASE WHEN @kept < 1 THEN ISNULL(z.gzl01, 0) ELSE 0 END + CASE WHEN @kept < 2 THEN ISNULL(z.gzl02, 0) ELSE 0 END + CASE WHEN @kept < 3 THEN ISNULL(z.gzl03, 0) ELSE 0 END + CASE WHEN @kept < 4 THEN ISNULL(z.gzl04, 0) ELSE 0 END + CASE WHEN @kept < 5 THEN ISNULL(z.gzl05, 0) ELSE 0 END + CASE WHEN @kept < 6 THEN ISNULL(z.gzl06, 0) ELSE 0 END + CASE WHEN @kept < 7 THEN ISNULL(z.gzl07, 0) ELSE 0 END + CASE WHEN @kept < 8 THEN ISNULL(z.gzl08, 0) ELSE 0 END + CASE WHEN @kept < 9 THEN ISNULL(z.gzl09, 0) ELSE 0 END + CASE WHEN @kept < 10 THEN ISNULL(z.gzl10, 0) ELSE 0 END + CASE WHEN @kept < 11 THEN ISNULL(z.gzl11, 0) ELSE 0 END + CASE WHEN @kept < 12 THEN ISNULL(z.gzl12, 0) ELSE 0 END <> 0
    ELSE
        UPDATE #kp SET ygzl = ISNULL(CASE @month WHEN 1 THEN z.gzl01 WHEN 2 THEN z.gzl02 WHEN 3 THEN z.gzl03 WHEN 4 THEN z.gzl04 WHEN 5 THEN z.gzl05 WHEN 6 THEN z.gzl06 WHEN 7 THEN z.gzl07 WHEN 8 THEN z.gzl08 WHEN 9 THEN z.gzl09 WHEN 10 THEN z.gzl10 WHEN 11 THEN z.gzl11 WHEN 12 THEN z.gzl12 END, 0)
        FROM FA_Gzl z WHERE z.gsdm = @gsdm AND z.gddm = #kp.gddm AND z.kjnd = @year AND ISNULL(CASE @month WHEN 1 THEN z.gzl01 WHEN 2 THEN z.gzl02 WHEN 3 THEN z.gzl03 WHEN 4 THEN z.gzl04 WHEN 5 THEN z.gzl05 WHEN 6 THEN z.gzl06 WHEN 7 THEN z.gzl07 WHEN 8 THEN z.gzl08 WHEN 9 THEN z.gzl09 WHEN 10 THEN z.gzl10 WHEN 11 THEN z.gzl11 WHEN 12 THEN z.gzl12 END, 0) <> 0
    IF CHARINDEX(' gz ', @s) > 0
        UPDATE #kp SET ljgzl = ljgzl - d.later
        FROM (SELECT z.gddm, CONVERT(float, SUM(ISNULL(z.gzl01, 0) + ISNULL(z.gzl02, 0) + ISNULL(z.gzl03, 0) + ISNULL(z.gzl04, 0) + ISNULL(z.gzl05, 0) + ISNULL(z.gzl06, 0) + ISNULL(z.gzl07, 0) + ISNULL(z.gzl08, 0) + ISNULL(z.gzl09, 0) + ISNULL(z.gzl10, 0) + ISNULL(z.gzl11, 0) + ISNULL(z.gzl12, 0))) AS later
              FROM FA_Gzl z, #kp k WHERE z.gsdm = @gsdm AND z.gddm = k.gddm AND z.kjnd > @year GROUP BY z.gddm) d
        WHERE d.gddm = #kp.gddm AND d.later <> 0
END
IF CHARINDEX(' codes ', @s) > 0
BEGIN
    SELECT b.gddm, b.bdlx, b.bdrq, b.bddbh, b.bdqnr INTO #codes FROM FA_Bdd b, #kp k
    WHERE b.gsdm = @gsdm AND b.gddm = k.gddm AND b.ysh = '1' AND b.bdlx IN ('Y', 'T', 'U', 'S')
      AND ((b.bdlx <> 'S' AND LEFT(b.bdrq, 6) >= @m) OR (b.bdlx = 'S' AND b.bdrq > @after))
    SELECT gddm, bdlx, MIN(bdrq) AS bdrq INTO #codesday FROM #codes GROUP BY gddm, bdlx
    CREATE INDEX i_codesday ON #codesday (gddm, bdlx)
    SELECT c.gddm, c.bdlx, MIN(c.bddbh) AS bddbh INTO #earliest FROM #codes c, #codesday d
    WHERE d.gddm = c.gddm AND d.bdlx = c.bdlx AND c.bdrq = d.bdrq GROUP BY c.gddm, c.bdlx
    CREATE INDEX i_codes ON #codes (bddbh)
    CREATE INDEX i_earliest ON #earliest (gddm, bdlx)
    UPDATE #kp SET bmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #kp.gddm AND e.bdlx = 'Y' AND c.bddbh = e.bddbh
    UPDATE #kp SET lbdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #kp.gddm AND e.bdlx = 'T' AND c.bddbh = e.bddbh
    UPDATE #kp SET sybmdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #kp.gddm AND e.bdlx = 'U' AND c.bddbh = e.bddbh
    UPDATE #kp SET zkdm = RTRIM(c.bdqnr) FROM #earliest e, #codes c WHERE e.gddm = #kp.gddm AND e.bdlx = 'S' AND c.bddbh = e.bddbh
END
IF CHARINDEX(' reduced ', @s) > 0 OR CHARINDEX(' reduced0 ', @s) > 0
BEGIN
    -- The month's reductions first, read by their date, then the cards they name by code.
    SELECT DISTINCT b.gddm INTO #reduced FROM FA_Bdd b
    WHERE b.gsdm = @gsdm AND b.bdrq >= @m AND b.bdrq < @after AND LEFT(b.bdrq, 6) = @m
      AND b.bdlx = '2' AND b.ysh = '1'
    CREATE UNIQUE INDEX i_reduced ON #reduced (gddm)
    UPDATE #kp SET yz = 0, ljzj = CASE WHEN CHARINDEX(' reduced0 ', @s) > 0 THEN 0 ELSE ljzj END
    FROM #reduced r WHERE r.gddm = #kp.gddm
END
/* fa_KPRollBack END*/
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
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + '99'
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj zj yzje jcz bm sybm zk lb reduced0'
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl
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
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + '99'
SELECT k.gddm, lbdm, bmdm, yz, ljzj INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
  AND (@gddm IS NULL OR k.gddm = @gddm)
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj zj bmdm lbdm reduced0'
SELECT RTRIM(gddm) AS gddm, RTRIM(lbdm) AS lbdm, RTRIM(bmdm) AS bmdm, yz, ljzj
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
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + '99'
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gzzl, ljgzl, yzje, yzjl,
    CONVERT(numeric(16,2), 0) AS ygzl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1')) AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj gzzl jcz bm sybm zk lb zj yzje gz ygzl reduced0'
-- A code is a prefix taken as it stands: its "%" and "_" match only themselves.
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gzzl, ljgzl,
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
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + '99'
SELECT gddm, gdmc, lbdm, bmdm, yz, ljzj, jcz, CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1')) AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj jcz bmdm lbdm zj yzje reduced0'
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
-- figures come from fa_KPMonthFigures's corrections: @sYM0's first, then kept on their own
-- columns while the present values are taken back to @sYM: what a report of a month beside
-- the month before, or beside the year's opening, needs of each card.
SET NOCOUNT ON
DECLARE @after char(8), @after0 char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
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
SELECT @after = @sYM + '99', @after0 = @sYM0 + '99'
SELECT gddm, gdmc, lbdm, bmdm, yz, ljzj, jcz, CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl,
    lbdm AS lbdm0, bmdm AS bmdm0, yz AS yz0, ljzj AS ljzj0, CONVERT(numeric(16,2), 0) AS yzje0, CONVERT(float, 0) AS yzjl0,
    CASE WHEN (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM THEN '1' ELSE '0' END AS bq,
    CASE WHEN (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM0) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM0 THEN '1' ELSE '0' END AS sq
INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1'))
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM0)
  AND (LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM OR LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM0)
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after0, 'yz ljzj bmdm lbdm zj yzje reduced0'
-- Each assignment reads the row as it was: @sYM0's figures move to their columns and the
-- present values come back.
UPDATE #kp SET lbdm0 = lbdm, bmdm0 = bmdm, yz0 = yz, ljzj0 = ljzj, yzje0 = yzje, yzjl0 = yzjl,
    lbdm = lbdm0, bmdm = bmdm0, yz = yz0, ljzj = ljzj0
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj jcz bmdm lbdm zj yzje reduced0'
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
-- period, then the method's name zjffmc. The net value jz is the card's cost less its
-- accumulated depreciation, worked out for the rows and never written to the cards. The filters
-- match the present department and category as prefixes; a card reduced in the period has cost
-- 0.
SET NOCOUNT ON
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + '99'
SELECT k.* INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sType = 'N' OR (@sType = 'Y' AND k.ysh = '1')) AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
  AND (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%') AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
UPDATE #kp SET jz = yz - ISNULL(ljzj, 0)
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj gzzl jcz bm sybm zk lb zj gz reduced'
SELECT k.*, CONVERT(char(24), ISNULL(f.zjffmc, '')) AS zjffmc
FROM #kp k LEFT JOIN FA_Zjff f ON f.gsdm = @gsdm AND f.zjffdm = k.zjff ORDER BY k.gddm
/* fa_KPAlldata END*/
GO

/* FASP_JSRESTKPDATA BEGIN*/
CREATE PROCEDURE FASP_JSRESTKPDATA @gsdm varchar(12), @sYM char(6), @bmdm varchar(12), @lbdm varchar(40), @sType char(1)
AS
-- The cards that the depreciation run of the period works on, as they stood when it began: the
-- company's audited cards with a method other than 1, not retired or retired after the period,
-- started before it. Department and category match as prefixes ('1') or exactly ('0'); any
-- other kind gives no rows. jzzbj is the card's impairment reserve. The rows end with the card's
-- number kpbh and its workload total and accumulated workload as the card holds them now,
-- kpgzzl and kpljgzl (gzzl and ljgzl are those of the month's opening).
SET NOCOUNT ON
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + '00'
-- The month's amount and rate come from the card's row of the year alone: they start at 0, not
-- at the card's, which the roll-back would write back to 0 first.
SELECT gddm, lbdm, bmdm, bmmc, zkdm, yz, ljzj, jcz, jczl, CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf, ISNULL(jzzbj, 0) AS jzzbj,
    CONVERT(numeric(16,2), 0) AS ygzl, kpbh, gzzl AS kpgzzl, ljgzl AS kpljgzl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND k.zjff <> 1 AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) < @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj gzzl jcz bm lbdm zj yzje gz ygzl'
SELECT gddm, bmdm, bmmc, lbdm, zkdm, yz, ljzj, jcz, jczl, yzje, yzjl, gzzl, ljgzl, ygzl, zjff, yjnx, yynx, yyyf, jzzbj,
    kpbh, kpgzzl, kpljgzl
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
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + CASE WHEN @sType = 'C' THEN '00' ELSE '99' END
SELECT gddm, lbdm, lbmc, bmdm, bmmc, zkdm, yz, ljzj, jcz, jczl, yzje, yzjl, gzzl, ljgzl, zjff, yjnx, yynx, yyyf,
    CONVERT(numeric(16,2), 0) AS ygzl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.gddm = @gddm AND @sType IN ('C', 'M')
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz+ ljzj gzzl+ jcz+ jczl yjnx bm lb zj yzje gz ygzl'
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
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT gddm, gdmc, lbdm, lbmc, bmdm, bmmc, zkdm, zkmc, yz, ljzj, jcz, jczl, gzzl, ljgzl, zjff, yjnx, yyyf
INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND LEFT(k.lrrq, 6) = @sYM
  AND ((@sType = 'A' AND LEFT(ISNULL(k.ksrq, ''), 6) = @sYM) OR (@sType = 'I' AND LEFT(ISNULL(k.ksrq, ''), 6) < @sYM))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
-- Every record counts and every year's depreciation is taken back: the day before them all.
EXEC fa_KPRollBack @gsdm, '00000000', 'entered yz+ ljzj gzzl jcz jczl yjnx zjff bm zk lb zj gz'
SELECT k.gddm, k.gdmc, k.bmdm, k.bmmc, k.lbdm, k.lbmc, k.zkdm, k.zkmc, k.yz, k.ljzj, k.jcz, k.jczl, k.gzzl, k.ljgzl, k.zjff,
    CONVERT(char(24), ISNULL(f.zjffmc, '')) AS zjffmc, k.yjnx, k.yyyf
FROM #kp k LEFT JOIN FA_Zjff f ON f.gsdm = @gsdm AND f.zjffdm = k.zjff
WHERE (ISNULL(@bmdm, '') = '' OR k.bmdm = @bmdm) AND (ISNULL(@lbdm, '') = '' OR k.lbdm = @lbdm)
ORDER BY k.gddm
/* FASP_KPINPUT END*/
GO

/* FA_KPLBSumData BEGIN*/
CREATE PROCEDURE FA_KPLBSumData @sYM char(8), @gsdm varchar(12), @lbdm varchar(40), @bmdm varchar(40)
AS
-- Totals per category of the company's audited cards: values as at the end of the period,
-- grouped by the department, user department and category in force when it began. A card
-- reduced in the period counts with cost 0.
SET NOCOUNT ON
DECLARE @ym char(6), @after char(8)
SELECT @ym = LEFT(@sYM, 6)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @ym IS NULL OR @ym NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@ym, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @ym)
    RETURN
END
SELECT @after = @ym + '99'
SELECT gddm, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, yz, ljzj, jcz INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > @ym) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @ym
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj jcz zj reduced'
-- The departments and the category from the changes of the period on.
SELECT @after = @ym + '00'
EXEC fa_KPRollBack @gsdm, @after, 'bm sybm lb'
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
DECLARE @ym char(6)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @FindDate IS NULL OR @FindDate NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @FindDate)
    RETURN
END
SELECT @ym = LEFT(@FindDate, 6)
IF RIGHT(@ym, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @ym)
    RETURN
END
SELECT gddm, yz, ljzj, jcz, yzje, yzjl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sh = '0' OR k.ysh = '1') AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @ym)
  AND ISNULL(k.ksrq, '') < @FindDate
  AND (@bmdm IS NULL OR @bmdm IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%') AND (@lbdm IS NULL OR @lbdm IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
  AND (ISNULL(@gddm, '') IN ('', '%') OR k.gddm LIKE @gddm)
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @FindDate, 'yz ljzj jcz zj yzje reduced'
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
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
SELECT gddm, yz, ljzj, jcz INTO #kp FROM FA_Kp k WHERE k.gsdm = @gsdm AND k.gddm = @gddm
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @Fdate, 'yz ljzj jcz', '0'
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
-- The work tables are joined by their keys, each row found through an index, not by reading
-- the whole other table again for every row.
CREATE INDEX i_bd ON #bd (bddbh)
CREATE INDEX i_bdkind ON #bd (kind, gddm)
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
CREATE INDEX i_first ON #first (kind, gddm)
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
-- The months in use and the months depreciated go back on exactly the cards the close counted
-- one more on, under the close's own conditions, now that the period's changes are taken back:
-- in use, or written off in the closed period, whatever the audit and the life; depreciated
-- besides when audited, started before the closed period, of a method that depreciates and in
-- a state that does. A card entered in the period reopened was not there to be counted.
UPDATE FA_Kp SET yynx = yynx - 1
WHERE gsdm = @gsdm AND LEFT(ISNULL(lrrq, ''), 6) < @sYM
  AND (yzx = '0' OR (yzx = '1' AND LEFT(ISNULL(zxrq, ''), 6) = @prev)) AND zkdm LIKE '1%'
SELECT @err = @err + @@error
UPDATE FA_Kp SET yyyf = yyyf - 1 FROM FA_Syzk s
WHERE FA_Kp.gsdm = @gsdm AND LEFT(ISNULL(FA_Kp.lrrq, ''), 6) < @sYM
  AND (FA_Kp.yzx = '0' OR (FA_Kp.yzx = '1' AND LEFT(ISNULL(FA_Kp.zxrq, ''), 6) = @prev))
  AND FA_Kp.ysh = '1' AND FA_Kp.zjff <> 1 AND SUBSTRING(FA_Kp.ksrq, 1, 6) < @prev
  AND s.gsdm = @gsdm AND s.zkdm = FA_Kp.zkdm AND s.zkdm LIKE '1%' AND s.jtzj = '1'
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
DECLARE @end char(8), @n int, @zje float, @yz float, @ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @end = LEFT(@Time, 6) + '99'
-- The set: audited cards entered by the day and not retired before its month, with the
-- department, category and user department of the month and the usage state of the day.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl,
    CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl
INTO #kp FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > LEFT(@Time, 6))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @Gsdm, @Time, 'codes'
DELETE #kp WHERE NOT (RTRIM(bmdm) LIKE RTRIM(@Bmdm) AND RTRIM(lbdm) LIKE RTRIM(@Lbdm))
-- The changes after the day; the depreciation booked after its month.
EXEC fa_KPRollBack @Gsdm, @Time, 'yz+ ljzj'
EXEC fa_KPRollBack @Gsdm, @end, 'zj yzje'
SELECT @n = COUNT(*), @yz = SUM(yz), @ljzj = SUM(ljzj), @zje = ISNULL(SUM(yzje), 0) FROM #kp
IF @Type = 'GD' SELECT gddm FROM #kp ORDER BY gddm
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
DECLARE @end char(8), @n int, @qty float, @zje float, @yz float, @lz float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @end = LEFT(@Time, 6) + '99'
-- The set, as FASP_BMGDQZ takes it.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl,
    CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl
INTO #kp FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > LEFT(@Time, 6))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @Gsdm, @Time, 'codes'
DELETE #kp WHERE NOT (RTRIM(bmdm) LIKE RTRIM(@Bmdm) AND RTRIM(lbdm) LIKE RTRIM(@Lbdm))
EXEC fa_KPRollBack @Gsdm, @Time, 'yz+ ljzj'
EXEC fa_KPRollBack @Gsdm, @end, 'zj yzje'
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @lz = SUM(ljzj), @zje = ISNULL(SUM(yzje), 0) FROM #kp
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
DECLARE @end char(8), @n int, @qty float, @zje float, @yz float, @lz float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @end = LEFT(@Time, 6) + '99'
-- The set, as FASP_BMGDQZ takes it.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.gdsl, 1) AS gdsl,
    CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl
INTO #kp FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > LEFT(@Time, 6))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @Gsdm, @Time, 'codes'
DELETE #kp WHERE NOT (RTRIM(zkdm) LIKE RTRIM(@zkdm))
EXEC fa_KPRollBack @Gsdm, @Time, 'yz+ ljzj'
EXEC fa_KPRollBack @Gsdm, @end, 'zj yzje'
SELECT @n = COUNT(*), @qty = SUM(gdsl), @yz = SUM(yz), @lz = SUM(ljzj), @zje = ISNULL(SUM(yzje), 0) FROM #kp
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
DECLARE @end char(8), @n int, @yz float, @ljzj float
IF @Gsdm IS NULL SELECT @Gsdm = ' '
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @end = LEFT(@Time, 6) + '99'
-- The set, as FASP_BMGDQZ takes it.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj INTO #kp FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > LEFT(@Time, 6))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @Gsdm, @Time, 'codes'
DELETE #kp WHERE NOT (RTRIM(zkdm) LIKE RTRIM(@zkdm))
EXEC fa_KPRollBack @Gsdm, @Time, 'yz+ ljzj', '0'
EXEC fa_KPRollBack @Gsdm, @end, 'zj'
SELECT @n = COUNT(*), @yz = SUM(yz), @ljzj = SUM(ljzj) FROM #kp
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
DECLARE @before char(8), @end char(8)
IF @Gsdm IS NULL SELECT @Gsdm = ' '
IF LEN(@Time) = 6 SELECT @Time = RTRIM(@Time) + '31'
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT gddm, CONVERT(float, yz) AS yz, CONVERT(float, ISNULL(jcz, 0)) AS jcz, CONVERT(float, ISNULL(jczl, 0)) AS jczl,
    CONVERT(float, ISNULL(ljzj, 0)) AS ljzj, CONVERT(float, ISNULL(ljgzl, 0)) AS ljgzl
INTO #kp FROM FA_Kp WHERE gsdm = @Gsdm AND gddm = @Gddm
IF NOT EXISTS (SELECT * FROM #kp) RETURN
-- The cost over the records of the day on, the salvage over those after it, the accumulated
-- values over everything booked after its month.
SELECT @before = LEFT(@Time, 6) + RIGHT('0' + CONVERT(varchar(2), CONVERT(int, RIGHT(@Time, 2)) - 1), 2),
    @end = LEFT(@Time, 6) + '99'
EXEC fa_KPRollBack @Gsdm, @before, 'yz'
EXEC fa_KPRollBack @Gsdm, @Time, 'salvage'
IF LEFT(@Time, 6) <> LEFT(@Ywrq, 6)
    EXEC fa_KPRollBack @Gsdm, @end, 'ljzj zj gz'
IF @Type = 'YZ' SELECT yz FROM #kp
ELSE IF @Type = 'JCZ' SELECT jcz FROM #kp
ELSE IF @Type = 'JCZL' SELECT jczl FROM #kp
ELSE IF @Type = 'LZ' SELECT ljzj AS LZ FROM #kp
ELSE IF @Type = 'YLZL' SELECT yz, ljzj AS LZ, jczl, jcz FROM #kp
ELSE IF @Type = 'LJGZL' SELECT ljgzl AS Ljgzl FROM #kp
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
IF @Gsdm IS NULL SELECT @Gsdm = ' '
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
-- The set, as FASP_BMGDQZ takes it.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm INTO #kp FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > LEFT(@Time, 6))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @Gsdm, @Time, 'codes'
SELECT gddm, bmdm AS ssbmdm, sybmdm, lbdm FROM #kp ORDER BY sybmdm, gddm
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
DECLARE @m char(6)
IF @Gsdm IS NULL SELECT @Gsdm = ' '
IF @Time IS NULL OR @Time NOT LIKE '[12][0-9][0-9][0-9][01][0-9][0-3][0-9]'
BEGIN
    RAISERROR ('日期错误: %s', 16, 1, @Time)
    RETURN
END
SELECT @m = LEFT(@Time, 6)
-- The set, as FASP_BMGDQZ takes it, with the depreciation of the day's month.
SELECT k.gddm, k.bmdm, k.lbdm, k.sybmdm, k.zkdm, CONVERT(numeric(16,2), 0) AS yzje, CONVERT(float, 0) AS yzjl
INTO #kp FROM FA_Kp k
WHERE k.gsdm = @Gsdm AND k.ysh = '1' AND k.lrrq <= @Time AND (ISNULL(k.zxrq, '') = '' OR k.zxrq > @m)
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @Gsdm, @Time, 'codes'
DELETE #kp WHERE NOT (RTRIM(bmdm) LIKE RTRIM(@Bmdm) AND RTRIM(lbdm) LIKE RTRIM(@Lbdm))
IF @Type = 'N'
    EXEC fa_KPRollBack @Gsdm, @Time, 'yzje'
SELECT b.bdrq, RTRIM(ISNULL(k.zjfs, '')) + RTRIM(ISNULL(k.jsfs, '')) AS zjfs, CONVERT(char(4), '') AS zjfsdm, k.kpbh,
    k.gdmc AS zcmc, k.gddm, b.bdqnr, b.bdhnr, b.bddbh
INTO #ways FROM FA_Bdd b, FA_Kp k, #kp s
WHERE @Type IN ('W', 'S') AND b.gsdm = @Gsdm AND b.gddm = s.gddm AND k.gsdm = @Gsdm AND k.gddm = s.gddm
  AND b.ysh = '1' AND b.bdlx IN ('1', '2') AND LEFT(b.bdrq, 6) = @m
UPDATE #ways SET zjfsdm = f.zjdm FROM FA_Zjfs f WHERE f.gsdm = @Gsdm AND RTRIM(f.zjfs) = #ways.zjfs
IF @Type = 'D'
    SELECT k.gddm, k.gdmc, k.zjff, k.kpbh, k.lrrq FROM FA_Kp k, #kp s
    WHERE k.gsdm = @Gsdm AND k.gddm = s.gddm ORDER BY k.kpbh
ELSE IF @Type = 'Y'
    SELECT k.gddm, k.gdmc, k.lrrq FROM FA_Kp k, #kp s WHERE k.gsdm = @Gsdm AND k.gddm = s.gddm ORDER BY k.gddm
ELSE IF @Type = 'N'
    SELECT k.gddm, k.gdmc, k.lrrq FROM FA_Kp k, #kp s
    WHERE k.gsdm = @Gsdm AND k.gddm = s.gddm AND s.yzje > 0 ORDER BY k.gddm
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
-- The opening cards as at the opening day, then the closing ones as at the closing day; the
-- department of each card that of its first change after the closing day.
SELECT k.gddm, k.bmdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.jcz, 0) AS jcz INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @FindDate AND (ISNULL(@lbdm, '') IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= LEFT(@FindDate, 6))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @FindDate, 'yz ljzj jcz reduced'
EXEC fa_KPRollBack @gsdm, @EndDate, 'bmdm='
SELECT bmdm AS code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #so FROM #kp GROUP BY bmdm
DELETE #kp
INSERT INTO #kp (gddm, bmdm, yz, ljzj, jcz)
SELECT k.gddm, k.bmdm, k.yz, ISNULL(k.ljzj, 0), ISNULL(k.jcz, 0) FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @EndDate AND (ISNULL(@lbdm, '') IN ('', '%', '_') OR k.lbdm LIKE RTRIM(@lbdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) > LEFT(@EndDate, 6))
EXEC fa_KPRollBack @gsdm, @EndDate, 'yz ljzj jcz bmdm= reduced'
SELECT bmdm AS code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #sc FROM #kp GROUP BY bmdm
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
INSERT INTO #rows SELECT '合计', '', ISNULL((SELECT SUM(yz) FROM #so), 0), ISNULL((SELECT SUM(yz) FROM #sc), 0),
    ISNULL((SELECT SUM(ljzj) FROM #so), 0), ISNULL((SELECT SUM(ljzj) FROM #sc), 0),
    ISNULL((SELECT SUM(jcz) FROM #so), 0), ISNULL((SELECT SUM(jcz) FROM #sc), 0),
    ISNULL((SELECT SUM(sl) FROM #so), 0), ISNULL((SELECT SUM(sl) FROM #sc), 0), 1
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
-- The opening cards, then the closing ones, as FA_BMHZTJB takes them; the category of each card
-- that of its first change after the closing day.
SELECT k.gddm, k.lbdm, k.yz, ISNULL(k.ljzj, 0) AS ljzj, ISNULL(k.jcz, 0) AS jcz INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @FindDate AND (ISNULL(@bmdm, '') IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= LEFT(@FindDate, 6))
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @FindDate, 'yz ljzj jcz reduced'
EXEC fa_KPRollBack @gsdm, @EndDate, 'lbdm='
SELECT lbdm AS code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #so FROM #kp GROUP BY lbdm
DELETE #kp
INSERT INTO #kp (gddm, lbdm, yz, ljzj, jcz)
SELECT k.gddm, k.lbdm, k.yz, ISNULL(k.ljzj, 0), ISNULL(k.jcz, 0) FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND ISNULL(k.ksrq, '') < @EndDate AND (ISNULL(@bmdm, '') IN ('', '%', '_') OR k.bmdm LIKE RTRIM(@bmdm) + '%')
  AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= LEFT(@EndDate, 6))
EXEC fa_KPRollBack @gsdm, @EndDate, 'yz ljzj jcz lbdm= reduced'
SELECT lbdm AS code, SUM(yz) AS yz, SUM(ljzj) AS ljzj, SUM(jcz) AS jcz, COUNT(*) AS sl INTO #sc FROM #kp GROUP BY lbdm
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
INSERT INTO #rows SELECT '合计', '', ISNULL((SELECT SUM(yz) FROM #so), 0), ISNULL((SELECT SUM(yz) FROM #sc), 0),
    ISNULL((SELECT SUM(ljzj) FROM #so), 0), ISNULL((SELECT SUM(ljzj) FROM #sc), 0),
    ISNULL((SELECT SUM(jcz) FROM #so), 0), ISNULL((SELECT SUM(jcz) FROM #sc), 0),
    ISNULL((SELECT SUM(sl) FROM #so), 0), ISNULL((SELECT SUM(sl) FROM #sc), 0), 1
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
DECLARE @gs char(12), @co varchar(12), @after char(8)
CREATE TABLE #rows (gsdm char(12) NULL, lbdm char(40) NULL, lbmc char(50) NULL, yz float NULL, ljzj float NULL, yzj float NULL,
    sl numeric(38,5) NULL)
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
ELSE
BEGIN
    SELECT @after = @sYM + '99'
    -- Each company's cards in turn over one narrow work table: only what the sums need.
    SELECT gddm, lbdm, lbmc, yz, ljzj, yzje, yzjl, gdsl INTO #kp FROM FA_Kp WHERE 1 = 0
    CREATE UNIQUE INDEX i_kp ON #kp (gddm)
    IF @gsdm IS NULL SELECT @gsdm = '%'
    DECLARE companies CURSOR LOCAL FOR
        SELECT DISTINCT gsdm FROM FA_Kp WHERE RTRIM(gsdm) LIKE RTRIM(@gsdm) ORDER BY gsdm
    OPEN companies
    FETCH NEXT FROM companies INTO @gs
    WHILE @@fetch_status = 0
    BEGIN
        SELECT @co = CASE WHEN @gs IN ('_', ' ') THEN '' ELSE @gs END
        DELETE #kp
        INSERT INTO #kp (gddm, lbdm, lbmc, yz, ljzj, yzje, yzjl, gdsl)
        SELECT gddm, lbdm, lbmc, yz, ljzj, yzje, yzjl, gdsl FROM FA_Kp k
        WHERE k.gsdm = @co AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
        EXEC fa_KPRollBack @co, @after, 'yz ljzj zj yzje lb reduced0'
        INSERT INTO #rows (gsdm, lbdm, lbmc, yz, ljzj, yzj, sl)
        SELECT @gs, lbdm, MAX(lbmc), SUM(CONVERT(float, yz)), SUM(CONVERT(float, ljzj)), SUM(CONVERT(float, yzje)), SUM(ISNULL(gdsl, 1))
        FROM #kp GROUP BY lbdm
        FETCH NEXT FROM companies INTO @gs
    END
    CLOSE companies
    DEALLOCATE companies
END
SELECT gsdm, lbdm, lbmc, yz, ljzj, yzj, sl FROM #rows ORDER BY gsdm, lbdm
/* FA_JTKPLBData END*/
GO

/* FA_JTKPZKData BEGIN*/
CREATE PROCEDURE FA_JTKPZKData @sYM char(6), @gsdm varchar(12)
AS
-- The group's figures of a month by usage state, as FA_JTKPLBData by category.
SET NOCOUNT ON
DECLARE @gs char(12), @co varchar(12), @after char(8)
CREATE TABLE #rows (gsdm char(12) NULL, zkdm char(4) NULL, zkmc char(24) NULL, yz float NULL, ljzj float NULL, yzj float NULL,
    sl numeric(38,5) NULL)
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
ELSE
BEGIN
    SELECT @after = @sYM + '99'
    -- Each company's cards in turn over one narrow work table: only what the sums need.
    SELECT gddm, zkdm, zkmc, yz, ljzj, yzje, yzjl, gdsl INTO #kp FROM FA_Kp WHERE 1 = 0
    CREATE UNIQUE INDEX i_kp ON #kp (gddm)
    IF @gsdm IS NULL SELECT @gsdm = '%'
    DECLARE companies CURSOR LOCAL FOR
        SELECT DISTINCT gsdm FROM FA_Kp WHERE RTRIM(gsdm) LIKE RTRIM(@gsdm) ORDER BY gsdm
    OPEN companies
    FETCH NEXT FROM companies INTO @gs
    WHILE @@fetch_status = 0
    BEGIN
        SELECT @co = CASE WHEN @gs IN ('_', ' ') THEN '' ELSE @gs END
        DELETE #kp
        INSERT INTO #kp (gddm, zkdm, zkmc, yz, ljzj, yzje, yzjl, gdsl)
        SELECT gddm, zkdm, zkmc, yz, ljzj, yzje, yzjl, gdsl FROM FA_Kp k
        WHERE k.gsdm = @co AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
        EXEC fa_KPRollBack @co, @after, 'yz ljzj zj yzje zk reduced0'
        INSERT INTO #rows (gsdm, zkdm, zkmc, yz, ljzj, yzj, sl)
        SELECT @gs, zkdm, MAX(zkmc), SUM(CONVERT(float, yz)), SUM(CONVERT(float, ljzj)), SUM(CONVERT(float, yzje)), SUM(ISNULL(gdsl, 1))
        FROM #kp GROUP BY zkdm
        FETCH NEXT FROM companies INTO @gs
    END
    CLOSE companies
    DEALLOCATE companies
END
SELECT gsdm, zkdm, zkmc, yz, ljzj, yzj, sl FROM #rows ORDER BY gsdm, zkdm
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
DECLARE @after char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @after = @sYM + '99'
SELECT kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, sybm, sybmdm, zkdm, zkmc, yz, ljzj, jcz, gdgg, yzje, yzjl INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND k.ysh = '1' AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM) AND LEFT(ISNULL(k.ksrq, ''), 6) <= @sYM
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
EXEC fa_KPRollBack @gsdm, @after, 'yz ljzj zj yzje jcz bm sybm zk lb'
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
DECLARE @start char(8), @end char(8)
IF @gsdm IS NULL OR @gsdm IN ('_', ' ') SELECT @gsdm = ''
IF @sYM IS NULL OR @sYM NOT LIKE '[12][0-9][0-9][0-9][01][0-9]' OR RIGHT(@sYM, 2) NOT BETWEEN '01' AND '12'
BEGIN
    RAISERROR ('会计期间错误: %s', 16, 1, @sYM)
    RETURN
END
SELECT @start = @sYM + '00', @end = @sYM + '32'
SELECT gddm, lbdm, bmdm, yz, ljzj, jcz, yzje, yzjl,
    CASE WHEN ISNULL(k.ksrq, '') < @start THEN 1 ELSE 0 END AS started INTO #kp FROM FA_Kp k
WHERE k.gsdm = @gsdm AND (@sh = '0' OR k.ysh = '1') AND (ISNULL(k.yzx, '0') <> '1' OR LEFT(ISNULL(k.zxrq, ''), 6) >= @sYM)
  AND ISNULL(k.ksrq, '') < @end
CREATE UNIQUE INDEX i_kp ON #kp (gddm)
-- The end: the cards as they stood at the month's last day, a card reduced in the month at no
-- cost, kept aside while #kp takes the start.
EXEC fa_KPRollBack @gsdm, @end, 'yz ljzj jcz zj yzje reduced'
SELECT gddm, lbdm, bmdm, yz, ljzj, jcz, yzje INTO #monthend FROM #kp
-- The start: the cards started before the month, from their present rows again.
DELETE FROM #kp WHERE started = 0
UPDATE #kp SET yz = k.yz, ljzj = k.ljzj, jcz = k.jcz FROM FA_Kp k WHERE k.gsdm = @gsdm AND k.gddm = #kp.gddm
EXEC fa_KPRollBack @gsdm, @start, 'yz ljzj jcz zj'
SELECT LEFT(CASE @column WHEN 'lbdm' THEN e.lbdm ELSE e.bmdm END, @len) AS dm,
    ISNULL(SUM(s.yz), 0) AS yz0, ISNULL(SUM(s.ljzj), 0) AS ljzj0, ISNULL(SUM(s.jcz), 0) AS jcz0,
    ISNULL(SUM(e.yz), 0) AS yz1, ISNULL(SUM(e.ljzj), 0) AS ljzj1, ISNULL(SUM(e.jcz), 0) AS jcz1,
    ISNULL(SUM(e.yzje), 0) AS yzje FROM #monthend e LEFT JOIN #kp s ON s.gddm = e.gddm
GROUP BY LEFT(CASE @column WHEN 'lbdm' THEN e.lbdm ELSE e.bmdm END, @len) ORDER BY dm
/* FA_GDSumMonthByCode END*/
GO
