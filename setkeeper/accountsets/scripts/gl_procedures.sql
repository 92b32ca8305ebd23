-- Stored procedures and triggers of the general ledger in an account set. Each object stands
-- in a block between its two marker comments, the object's name followed by BEGIN and by END;
-- the creation runs every block as one batch, and the GO lines let isql run the file as it is.

/* GLSP_SortPZ BEGIN*/
CREATE PROCEDURE GLSP_SortPZ @gsdm varchar(12), @kjqj varchar(6)
AS
-- Renumbers the vouchers of one company and period: valid vouchers first, then void ones, then
-- erroneous ones, each pass in the order of the old numbers. A number keeps its voucher-type
-- prefix (its first two characters; a Chinese character counts as one) and takes the next
-- number of that source and prefix, right-aligned in six places.
SET NOCOUNT ON
DECLARE @pass int, @pzly char(2), @pzh char(10), @newpzh char(10), @prefix varchar(4),
    @plen int, @next int, @err int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @err = 0
BEGIN TRANSACTION
DELETE GL_Pzflmx_bk WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
DELETE GL_Pznr_bk WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
DELETE GL_Pzml_bk WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
INSERT INTO GL_Pzml_bk SELECT * FROM GL_Pzml WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
INSERT INTO GL_Pznr_bk SELECT * FROM GL_Pznr WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
INSERT INTO GL_Pzflmx_bk SELECT * FROM GL_Pzflmx WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
DELETE GL_Pzflmx WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
DELETE GL_Pznr WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
DELETE GL_Pzml WHERE gsdm = @gsdm AND kjqj = @kjqj
SELECT @err = @err + @@error
SELECT @pass = 1
WHILE @pass <= 3 AND @err = 0
BEGIN
    DECLARE pz CURSOR LOCAL FOR
        SELECT pzly, pzh FROM GL_Pzml_bk
        WHERE gsdm = @gsdm AND kjqj = @kjqj
          AND ((@pass = 1 AND zt <> 0 AND shID <> -2)
            OR (@pass = 2 AND zt = 0)
            OR (@pass = 3 AND zt <> 0 AND shID = -2))
        ORDER BY pzly, pzh
    OPEN pz
    FETCH NEXT FROM pz INTO @pzly, @pzh
    WHILE @@fetch_status = 0 AND @err = 0
    BEGIN
        SELECT @plen = CASE WHEN ASCII(@pzh) > 127 THEN 2 ELSE 1 END
        SELECT @plen = @plen + CASE WHEN ASCII(SUBSTRING(@pzh, @plen + 1, 2)) > 127 THEN 2 ELSE 1
                END
        SELECT @prefix = LEFT(@pzh, @plen)
        SELECT @next = ISNULL(MAX(CONVERT(int, SUBSTRING(pzh, @plen + 1, 6))), 0) + 1
        FROM GL_Pzml
        WHERE gsdm = @gsdm AND kjqj = @kjqj AND pzly = @pzly AND LEFT(pzh, @plen) = @prefix
        SELECT @newpzh = @prefix + STR(@next, 6)
        INSERT INTO GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, jzrID, jzr,
                srrq, shrq, jzrq, pzhzkmdy, pzhzbz, zt, pzzy, pzje, CN, BZ)
        SELECT gsdm, kjqj, pzly, @newpzh, pzrq, fjzs, srID, sr, shID, sh, jsr, jzrID, jzr, srrq,
                shrq, jzrq, pzhzkmdy, pzhzbz, zt, pzzy, pzje, CN, BZ FROM GL_Pzml_bk
        WHERE gsdm = @gsdm AND kjqj = @kjqj AND pzly = @pzly AND pzh = @pzh
        SELECT @err = @err + @@error
        INSERT INTO GL_Pznr (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, hl, jdbz, wbje, je, spz,
                wldrq, sl, dj, bmdm, wldm, xmdm, fzsm1, fzsm2, fzsm3, fzsm4, fzsm5, fzsm6, fzsm7,
                fzsm8, fzsm9, cess, fplx, fprq, fphfw1, fphfw2)
        SELECT gsdm, kjqj, pzly, @newpzh, flh, zy, kmdm, wbdm, hl, jdbz, wbje, je, spz, wldrq, sl,
                dj, bmdm, wldm, xmdm, fzsm1, fzsm2, fzsm3, fzsm4, fzsm5, fzsm6, fzsm7, fzsm8, fzsm9,
                cess, fplx, fprq, fphfw1, fphfw2 FROM GL_Pznr_bk
        WHERE gsdm = @gsdm AND kjqj = @kjqj AND pzly = @pzly AND pzh = @pzh
        SELECT @err = @err + @@error
        INSERT INTO GL_Pzflmx (gsdm, kjqj, pzly, pzh, flh, mxxh, mxlx, fzdm, je)
        SELECT gsdm, kjqj, pzly, @newpzh, flh, mxxh, mxlx, fzdm, je FROM GL_Pzflmx_bk
        WHERE gsdm = @gsdm AND kjqj = @kjqj AND pzly = @pzly AND pzh = @pzh
        SELECT @err = @err + @@error
        FETCH NEXT FROM pz INTO @pzly, @pzh
    END
    CLOSE pz
    DEALLOCATE pz
    SELECT @pass = @pass + 1
END
IF @err <> 0
BEGIN
    ROLLBACK TRANSACTION
    SELECT rtn = 'err'
    RETURN
END
COMMIT TRANSACTION
SELECT rtn = 'ok'
/* GLSP_SortPZ END*/
GO

/* GLSP_PZNotePad BEGIN*/
CREATE PROCEDURE GLSP_PZNotePad @gsdm varchar(12), @pzly char(2), @pzhFrom char(10),
    @pzhTo char(10), @DateFrom char(8), @DateTo char(8), @CzyId int
AS
-- The voucher box: the company's voucher headers of a source, a number range and a date range,
-- and of one author when CzyId is not -1. An empty argument does not restrict.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT * FROM GL_Pzml
WHERE gsdm = @gsdm
  AND (ISNULL(@pzly, '') = '' OR pzly = @pzly)
  AND (ISNULL(@pzhFrom, '') = '' OR pzh >= @pzhFrom)
  AND (ISNULL(@pzhTo, '') = '' OR pzh <= @pzhTo)
  AND (ISNULL(@DateFrom, '') = '' OR pzrq >= @DateFrom)
  AND (ISNULL(@DateTo, '') = '' OR pzrq <= @DateTo)
  AND (ISNULL(@CzyId, -1) = -1 OR srID = @CzyId)
ORDER BY kjqj, pzly, pzh
/* GLSP_PZNotePad END*/
GO

/* GLSP_PZHZ BEGIN*/
CREATE PROCEDURE GLSP_PZHZ @mode char(1), @gsdm varchar(12), @kjqj char(6), @pzly char(2),
    @pzhFrom char(10), @pzhTo char(10), @pzrqFrom char(8), @pzrqTo char(8), @zt int,
    @LenFrom int, @LenTo int
AS
-- Voucher summary. Mode 'N' chooses the vouchers by source ("_" the blank source, "*" every
-- source), number range, date range and the state set zt (bit n for state n); any other mode
-- takes the vouchers listed in GL_PZHZTemp. The sums per account and currency include the
-- parent accounts; the account code length chooses the rows; a total row ends the list.
-- GL_PZHZTemp keeps one row: the number of vouchers as period, the attachments as number.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
CREATE TABLE #pz (gsdm char(12), kjqj char(6), pzly char(2), pzh char(10))
IF @mode = 'N'
    INSERT INTO #pz
    SELECT gsdm, kjqj, pzly, pzh FROM GL_Pzml
    WHERE gsdm = @gsdm AND kjqj = @kjqj
      AND (@pzly = '*' OR pzly = CASE WHEN @pzly = '_' THEN '' ELSE @pzly END)
      AND pzh BETWEEN @pzhFrom AND @pzhTo AND pzrq BETWEEN @pzrqFrom AND @pzrqTo
      AND (@zt & POWER(2, zt)) <> 0
ELSE
    INSERT INTO #pz SELECT gsdm, kjqj, pzly, pzh FROM GL_PZHZTemp
CREATE TABLE #line (kmdm char(16), wbdm char(4), jfje float, dfje float, jfwb float, dfwb float,
    jfsl float, dfsl float)
INSERT INTO #line
SELECT n.kmdm, n.wbdm,
    SUM(CASE WHEN n.jdbz = '借' THEN n.je ELSE 0 END), SUM(CASE WHEN n.jdbz = '借' THEN 0 ELSE n.je
            END),
    SUM(CASE WHEN n.jdbz = '借' THEN n.wbje ELSE 0 END), SUM(CASE WHEN n.jdbz = '借' THEN 0 ELSE
            n.wbje END),
    SUM(CASE WHEN n.jdbz = '借' THEN n.sl ELSE 0 END), SUM(CASE WHEN n.jdbz = '借' THEN 0 ELSE n.sl
            END)
FROM GL_Pznr n, #pz p
WHERE n.gsdm = p.gsdm AND n.kjqj = p.kjqj AND n.pzly = p.pzly AND n.pzh = p.pzh
GROUP BY n.kmdm, n.wbdm
CREATE TABLE #hz (xh int, kmdm char(16), kmmc char(40), wbdm char(4), jfje float, dfje float,
    jfwb float, dfwb float, jfsl float, dfsl float)
INSERT INTO #hz
SELECT 0, k.kmdm, k.kmmc, l.wbdm, ROUND(SUM(l.jfje), 4), ROUND(SUM(l.dfje), 4),
    ROUND(SUM(l.jfwb), 4), ROUND(SUM(l.dfwb), 4), ROUND(SUM(l.jfsl), 8), ROUND(SUM(l.dfsl), 8)
FROM #line l, GL_Kmxx k
WHERE l.kmdm LIKE RTRIM(k.kmdm) + '%' AND k.gsdm = @gsdm
  AND DATALENGTH(RTRIM(k.kmdm)) BETWEEN @LenFrom AND @LenTo
GROUP BY k.kmdm, k.kmmc, l.wbdm
INSERT INTO #hz
SELECT 1, '合  计', '', '', ROUND(ISNULL(SUM(jfje), 0), 4), ROUND(ISNULL(SUM(dfje), 0), 4),
    ROUND(ISNULL(SUM(jfwb), 0), 4), ROUND(ISNULL(SUM(dfwb), 0), 4),
    ROUND(ISNULL(SUM(jfsl), 0), 8), ROUND(ISNULL(SUM(dfsl), 0), 8)
FROM #line
DELETE GL_PZHZTemp
INSERT INTO GL_PZHZTemp (gsdm, kjqj, pzly, pzh)
SELECT '_', CONVERT(varchar(6), COUNT(*)), '_', CONVERT(varchar(10), ISNULL(SUM(m.fjzs), 0))
FROM #pz p, GL_Pzml m
WHERE m.gsdm = p.gsdm AND m.kjqj = p.kjqj AND m.pzly = p.pzly AND m.pzh = p.pzh
SELECT kmdm, kmmc, wbdm, jfje, dfje, jfwb, dfwb, jfsl, dfsl FROM #hz ORDER BY xh, kmdm, wbdm
/* GLSP_PZHZ END*/
GO

/* GLSP_KMYS BEGIN*/
CREATE PROCEDURE GLSP_KMYS @KJQJ char(6), @kmdm char(16), @jdbz char(2)
AS
-- Budget room of an account in a period: the period's budget on that side less the pre-posted
-- amount of that side.
SET NOCOUNT ON
DECLARE @n int, @ys float, @fs float
SELECT @n = CONVERT(int, SUBSTRING(@KJQJ, 5, 2))
SELECT @ys = ISNULL(SUM(CASE @n WHEN 0 THEN ys0 WHEN 1 THEN ys1 WHEN 2 THEN ys2 WHEN 3 THEN ys3 WHEN
        4 THEN ys4 WHEN 5 THEN ys5 WHEN 6 THEN ys6 WHEN 7 THEN ys7 WHEN 8 THEN ys8 WHEN 9 THEN ys9
        WHEN 10 THEN ys10 WHEN 11 THEN ys11 WHEN 12 THEN ys12 ELSE 0 END), 0)
FROM GL_Kmys WHERE kjnd = LEFT(@KJQJ, 4) AND kmdm = @kmdm AND jdfx = @jdbz
SELECT @fs = ISNULL(SUM(CASE WHEN @jdbz = '借' THEN CASE @n WHEN 1 THEN kmjf1 WHEN 2 THEN kmjf2 WHEN
        3 THEN kmjf3 WHEN 4 THEN kmjf4 WHEN 5 THEN kmjf5 WHEN 6 THEN kmjf6 WHEN 7 THEN kmjf7 WHEN 8
        THEN kmjf8 WHEN 9 THEN kmjf9 WHEN 10 THEN kmjf10 WHEN 11 THEN kmjf11 WHEN 12 THEN kmjf12
        WHEN 13 THEN kmjf13 ELSE 0 END ELSE CASE @n WHEN 1 THEN kmdf1 WHEN 2 THEN kmdf2 WHEN 3 THEN
        kmdf3 WHEN 4 THEN kmdf4 WHEN 5 THEN kmdf5 WHEN 6 THEN kmdf6 WHEN 7 THEN kmdf7 WHEN 8 THEN
        kmdf8 WHEN 9 THEN kmdf9 WHEN 10 THEN kmdf10 WHEN 11 THEN kmdf11 WHEN 12 THEN kmdf12 WHEN 13
        THEN kmdf13 ELSE 0 END END), 0)
FROM GL_Kmyek WHERE kjnd = LEFT(@KJQJ, 4) AND kmdm = @kmdm AND yeblx = 'B'
SELECT cz = ROUND(@ys - @fs, 4)
/* GLSP_KMYS END*/
GO

/* GLSP_FZYS BEGIN*/
CREATE PROCEDURE GLSP_FZYS @KJQJ char(6), @kmdm char(16), @fzlx char(1), @fzdm char(12), @jdbz
        char(2)
AS
-- Budget room of an auxiliary item on an account in a period, as GLSP_KMYS.
SET NOCOUNT ON
DECLARE @n int, @ys float, @fs float
SELECT @n = CONVERT(int, SUBSTRING(@KJQJ, 5, 2))
SELECT @ys = ISNULL(SUM(CASE @n WHEN 0 THEN ys0 WHEN 1 THEN ys1 WHEN 2 THEN ys2 WHEN 3 THEN ys3 WHEN
        4 THEN ys4 WHEN 5 THEN ys5 WHEN 6 THEN ys6 WHEN 7 THEN ys7 WHEN 8 THEN ys8 WHEN 9 THEN ys9
        WHEN 10 THEN ys10 WHEN 11 THEN ys11 WHEN 12 THEN ys12 ELSE 0 END), 0)
FROM GL_Fzys
WHERE kjnd = LEFT(@KJQJ, 4) AND ysblx = @fzlx AND fzdm = @fzdm AND kmdm = @kmdm AND jdfx = @jdbz
SELECT @fs = ISNULL(SUM(CASE WHEN @jdbz = '借' THEN CASE @n WHEN 1 THEN yj1 WHEN 2 THEN yj2 WHEN 3
        THEN yj3 WHEN 4 THEN yj4 WHEN 5 THEN yj5 WHEN 6 THEN yj6 WHEN 7 THEN yj7 WHEN 8 THEN yj8
        WHEN 9 THEN yj9 WHEN 10 THEN yj10 WHEN 11 THEN yj11 WHEN 12 THEN yj12 WHEN 13 THEN yj13 ELSE
        0 END ELSE CASE @n WHEN 1 THEN yd1 WHEN 2 THEN yd2 WHEN 3 THEN yd3 WHEN 4 THEN yd4 WHEN 5
        THEN yd5 WHEN 6 THEN yd6 WHEN 7 THEN yd7 WHEN 8 THEN yd8 WHEN 9 THEN yd9 WHEN 10 THEN yd10
        WHEN 11 THEN yd11 WHEN 12 THEN yd12 WHEN 13 THEN yd13 ELSE 0 END END), 0)
FROM GL_Fzyek
WHERE kjnd = LEFT(@KJQJ, 4) AND kmdm = @kmdm AND yeblx = @fzlx + ' B' AND fzdm1 = @fzdm
SELECT cz = ROUND(@ys - @fs, 4)
/* GLSP_FZYS END*/
GO

/* GLSP_KMZJS BEGIN*/
CREATE PROCEDURE GLSP_KMZJS @gsdm varchar(12), @qslx char(1), @kjqj char(6), @kjnd char(4),
    @kmzdm char(16)
AS
-- Balances of an account group: for each line of the group, the account's (or its auxiliary
-- item's) opening balance, the period's debit and credit and the closing balance, with the
-- line's sign and percentage applied. qslx is the balance kind ('B' when blank).
SET NOCOUNT ON
DECLARE @n int
IF @gsdm = '_' SELECT @gsdm = ''
IF ISNULL(@qslx, '') = '' SELECT @qslx = 'B'
SELECT @n = CONVERT(int, SUBSTRING(@kjqj, 5, 2))
CREATE TABLE #zjs (xh int, kmdm char(16), fzdm char(12), qc float, jf float, df float, qm float)
INSERT INTO #zjs
SELECT z.xh, z.kmdm, z.fzdm,
    ISNULL(SUM(y.kmncj - y.kmncd + CASE WHEN 1 <= @n - 1 THEN y.kmjf1 ELSE 0 END + CASE WHEN 2 <= @n
            - 1 THEN y.kmjf2 ELSE 0 END + CASE WHEN 3 <= @n - 1 THEN y.kmjf3 ELSE 0 END + CASE WHEN
            4 <= @n - 1 THEN y.kmjf4 ELSE 0 END + CASE WHEN 5 <= @n - 1 THEN y.kmjf5 ELSE 0 END +
            CASE WHEN 6 <= @n - 1 THEN y.kmjf6 ELSE 0 END + CASE WHEN 7 <= @n - 1 THEN y.kmjf7 ELSE
            0 END + CASE WHEN 8 <= @n - 1 THEN y.kmjf8 ELSE 0 END + CASE WHEN 9 <= @n - 1 THEN
            y.kmjf9 ELSE 0 END + CASE WHEN 10 <= @n - 1 THEN y.kmjf10 ELSE 0 END + CASE WHEN 11 <=
            @n - 1 THEN y.kmjf11 ELSE 0 END + CASE WHEN 12 <= @n - 1 THEN y.kmjf12 ELSE 0 END + CASE
            WHEN 13 <= @n - 1 THEN y.kmjf13 ELSE 0 END - (CASE WHEN 1 <= @n - 1 THEN y.kmdf1 ELSE 0
            END + CASE WHEN 2 <= @n - 1 THEN y.kmdf2 ELSE 0 END + CASE WHEN 3 <= @n - 1 THEN y.kmdf3
            ELSE 0 END + CASE WHEN 4 <= @n - 1 THEN y.kmdf4 ELSE 0 END + CASE WHEN 5 <= @n - 1 THEN
            y.kmdf5 ELSE 0 END + CASE WHEN 6 <= @n - 1 THEN y.kmdf6 ELSE 0 END + CASE WHEN 7 <= @n -
            1 THEN y.kmdf7 ELSE 0 END + CASE WHEN 8 <= @n - 1 THEN y.kmdf8 ELSE 0 END + CASE WHEN 9
            <= @n - 1 THEN y.kmdf9 ELSE 0 END + CASE WHEN 10 <= @n - 1 THEN y.kmdf10 ELSE 0 END +
            CASE WHEN 11 <= @n - 1 THEN y.kmdf11 ELSE 0 END + CASE WHEN 12 <= @n - 1 THEN y.kmdf12
            ELSE 0 END + CASE WHEN 13 <= @n - 1 THEN y.kmdf13 ELSE 0 END)), 0),
    ISNULL(SUM(CASE @n WHEN 1 THEN y.kmjf1 WHEN 2 THEN y.kmjf2 WHEN 3 THEN y.kmjf3 WHEN 4 THEN
            y.kmjf4 WHEN 5 THEN y.kmjf5 WHEN 6 THEN y.kmjf6 WHEN 7 THEN y.kmjf7 WHEN 8 THEN y.kmjf8
            WHEN 9 THEN y.kmjf9 WHEN 10 THEN y.kmjf10 WHEN 11 THEN y.kmjf11 WHEN 12 THEN y.kmjf12
            WHEN 13 THEN y.kmjf13 ELSE 0 END), 0), ISNULL(SUM(CASE @n WHEN 1 THEN y.kmdf1 WHEN 2
            THEN y.kmdf2 WHEN 3 THEN y.kmdf3 WHEN 4 THEN y.kmdf4 WHEN 5 THEN y.kmdf5 WHEN 6 THEN
            y.kmdf6 WHEN 7 THEN y.kmdf7 WHEN 8 THEN y.kmdf8 WHEN 9 THEN y.kmdf9 WHEN 10 THEN
            y.kmdf10 WHEN 11 THEN y.kmdf11 WHEN 12 THEN y.kmdf12 WHEN 13 THEN y.kmdf13 ELSE 0 END),
            0), 0
FROM GL_Kmznr z LEFT JOIN GL_Kmye y
    ON y.kmdm = z.kmdm AND y.kjnd = @kjnd AND y.yeblx = @qslx AND y.gsdm LIKE RTRIM(@gsdm) + '%'
WHERE z.kmzdm = @kmzdm AND z.fzdm = ''
GROUP BY z.xh, z.kmdm, z.fzdm
INSERT INTO #zjs
SELECT z.xh, z.kmdm, z.fzdm,
    ISNULL(SUM(f.ncj - f.ncd + CASE WHEN 1 <= @n - 1 THEN f.yj1 ELSE 0 END + CASE WHEN 2 <= @n - 1
            THEN f.yj2 ELSE 0 END + CASE WHEN 3 <= @n - 1 THEN f.yj3 ELSE 0 END + CASE WHEN 4 <= @n
            - 1 THEN f.yj4 ELSE 0 END + CASE WHEN 5 <= @n - 1 THEN f.yj5 ELSE 0 END + CASE WHEN 6 <=
            @n - 1 THEN f.yj6 ELSE 0 END + CASE WHEN 7 <= @n - 1 THEN f.yj7 ELSE 0 END + CASE WHEN 8
            <= @n - 1 THEN f.yj8 ELSE 0 END + CASE WHEN 9 <= @n - 1 THEN f.yj9 ELSE 0 END + CASE
            WHEN 10 <= @n - 1 THEN f.yj10 ELSE 0 END + CASE WHEN 11 <= @n - 1 THEN f.yj11 ELSE 0 END
            + CASE WHEN 12 <= @n - 1 THEN f.yj12 ELSE 0 END + CASE WHEN 13 <= @n - 1 THEN f.yj13
            ELSE 0 END - (CASE WHEN 1 <= @n - 1 THEN f.yd1 ELSE 0 END + CASE WHEN 2 <= @n - 1 THEN
            f.yd2 ELSE 0 END + CASE WHEN 3 <= @n - 1 THEN f.yd3 ELSE 0 END + CASE WHEN 4 <= @n - 1
            THEN f.yd4 ELSE 0 END + CASE WHEN 5 <= @n - 1 THEN f.yd5 ELSE 0 END + CASE WHEN 6 <= @n
            - 1 THEN f.yd6 ELSE 0 END + CASE WHEN 7 <= @n - 1 THEN f.yd7 ELSE 0 END + CASE WHEN 8 <=
            @n - 1 THEN f.yd8 ELSE 0 END + CASE WHEN 9 <= @n - 1 THEN f.yd9 ELSE 0 END + CASE WHEN
            10 <= @n - 1 THEN f.yd10 ELSE 0 END + CASE WHEN 11 <= @n - 1 THEN f.yd11 ELSE 0 END +
            CASE WHEN 12 <= @n - 1 THEN f.yd12 ELSE 0 END + CASE WHEN 13 <= @n - 1 THEN f.yd13 ELSE
            0 END)), 0),
    ISNULL(SUM(CASE @n WHEN 1 THEN f.yj1 WHEN 2 THEN f.yj2 WHEN 3 THEN f.yj3 WHEN 4 THEN f.yj4 WHEN
            5 THEN f.yj5 WHEN 6 THEN f.yj6 WHEN 7 THEN f.yj7 WHEN 8 THEN f.yj8 WHEN 9 THEN f.yj9
            WHEN 10 THEN f.yj10 WHEN 11 THEN f.yj11 WHEN 12 THEN f.yj12 WHEN 13 THEN f.yj13 ELSE 0
            END), 0), ISNULL(SUM(CASE @n WHEN 1 THEN f.yd1 WHEN 2 THEN f.yd2 WHEN 3 THEN f.yd3 WHEN
            4 THEN f.yd4 WHEN 5 THEN f.yd5 WHEN 6 THEN f.yd6 WHEN 7 THEN f.yd7 WHEN 8 THEN f.yd8
            WHEN 9 THEN f.yd9 WHEN 10 THEN f.yd10 WHEN 11 THEN f.yd11 WHEN 12 THEN f.yd12 WHEN 13
            THEN f.yd13 ELSE 0 END), 0), 0
FROM GL_Kmznr z LEFT JOIN GL_Fzye f
    ON f.kmdm = z.kmdm AND f.fzdm1 = z.fzdm AND f.kjnd = @kjnd
   AND SUBSTRING(f.yeblx, 3, 1) = @qslx AND f.gsdm LIKE RTRIM(@gsdm) + '%'
WHERE z.kmzdm = @kmzdm AND z.fzdm <> ''
GROUP BY z.xh, z.kmdm, z.fzdm
UPDATE #zjs SET qm = qc + jf - df
SELECT z.xh, z.kmdm, z.fzdm, z.fh, z.bfb,
    qc = ROUND(CASE WHEN z.fh = '-' THEN -1 ELSE 1 END * s.qc * z.bfb / 100, 4),
    jf = ROUND(CASE WHEN z.fh = '-' THEN -1 ELSE 1 END * s.jf * z.bfb / 100, 4),
    df = ROUND(CASE WHEN z.fh = '-' THEN -1 ELSE 1 END * s.df * z.bfb / 100, 4),
    qm = ROUND(CASE WHEN z.fh = '-' THEN -1 ELSE 1 END * s.qm * z.bfb / 100, 4)
FROM GL_Kmznr z, #zjs s
WHERE z.kmzdm = @kmzdm AND z.xh = s.xh
ORDER BY z.xh
/* GLSP_KMZJS END*/
GO

/* GLSP_DWWLFZ BEGIN*/
CREATE PROCEDURE GLSP_DWWLFZ @gsdm varchar(12), @kjnd char(4), @qyrq char(8), @qyqj char(2)
AS
-- Rebuilds the year's auxiliary balances of the partner accounts (staff '2', units '3') from the
-- partner transactions. A transaction before the first period (qyqj) or dated before the first
-- date (qyrq) is opening balance; every other one goes into the period whose dates hold its
-- voucher date.
SET NOCOUNT ON
DECLARE @err int, @qy char(6)
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @err = 0, @qy = @kjnd + RIGHT('0' + RTRIM(@qyqj), 2)
BEGIN TRANSACTION
DELETE GL_Fzye
WHERE kjnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%' AND (yeblx LIKE '2 %' OR yeblx LIKE '3 %')
SELECT @err = @err + @@error
INSERT INTO GL_Fzye (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm, ncj, ncd, yj1, yd1, yj2, yd2, yj3,
        yd3, yj4, yd4, yj5, yd5, yj6, yd6, yj7, yd7, yj8, yd8, yj9, yd9, yj10, yd10, yj11, yd11,
        yj12, yd12, yj13, yd13)
SELECT @kjnd, w.kmdm, CASE WHEN CHARINDEX('3', k.fzhs) > 0 THEN '3 B' ELSE '2 B' END, w.wldm, '',
    w.wbdm, w.gsdm,
    SUM(CASE WHEN (w.kjqj < @qy OR w.pzrq < @qyrq) AND w.jd = '借' THEN w.je ELSE 0 END),
    SUM(CASE WHEN (w.kjqj < @qy OR w.pzrq < @qyrq) AND w.jd <> '借' THEN w.je ELSE 0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 1 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 1 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 2 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 2 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 3 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 3 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 4 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 4 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 5 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 5 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 6 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 6 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 7 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 7 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 8 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 8 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 9 AND w.jd = '借' THEN w.je ELSE 0
            END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 9 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 10 AND w.jd = '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 10 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 11 AND w.jd = '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 11 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 12 AND w.jd = '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 12 AND w.jd <> '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 13 AND w.jd = '借' THEN w.je ELSE
            0 END),
    SUM(CASE WHEN w.kjqj >= @qy AND w.pzrq >= @qyrq AND q.kjqjxh = 13 AND w.jd <> '借' THEN w.je ELSE
            0 END)
FROM GL_Wlyw w
    JOIN GL_Kmxx k ON k.kmdm = w.kmdm AND k.gsdm = w.gsdm
    LEFT JOIN PubKjqj q ON q.kjnd = @kjnd AND w.pzrq BETWEEN q.qsrq AND q.jsrq
WHERE LEFT(w.kjqj, 4) = @kjnd AND w.gsdm LIKE RTRIM(@gsdm) + '%'
  AND (CHARINDEX('2', k.fzhs) > 0 OR CHARINDEX('3', k.fzhs) > 0)
GROUP BY w.kmdm, CASE WHEN CHARINDEX('3', k.fzhs) > 0 THEN '3 B' ELSE '2 B' END, w.wldm, w.wbdm,
        w.gsdm
SELECT @err = @err + @@error
IF @err <> 0
BEGIN
    ROLLBACK TRANSACTION
    SELECT result = 'Error'
    RETURN
END
COMMIT TRANSACTION
SELECT result = 'ok'
/* GLSP_DWWLFZ END*/
GO

/* GLSP_KMZXFX BEGIN*/
CREATE PROCEDURE GLSP_KMZXFX @gsdm varchar(12), @jdfx char(2), @qslx char(1), @kjnd char(4),
    @qsy int, @jsy int, @ysblx char(1), @kmdm char(16), @fzdm char(12)
AS
-- Budget execution over the periods qsy to jsy, for this year and the previous one: the budget
-- of the account (or of its auxiliary item of kind ysblx) against the posted amounts of that
-- side. qslx is the balance kind of the actual amounts ('B' when blank).
SET NOCOUNT ON
DECLARE @lastyear char(4)
IF @gsdm = '_' SELECT @gsdm = ''
IF ISNULL(@qslx, '') = '' SELECT @qslx = 'B'
SELECT @lastyear = CONVERT(char(4), CONVERT(int, @kjnd) - 1)
CREATE TABLE #fx (kjnd char(4), ys float, sj float)
INSERT INTO #fx VALUES (@kjnd, 0, 0)
INSERT INTO #fx VALUES (@lastyear, 0, 0)
IF ISNULL(@ysblx, '') = ''
BEGIN
    UPDATE #fx SET ys = ISNULL((SELECT SUM(CASE WHEN 1 BETWEEN @qsy AND @jsy THEN b.ys1 ELSE 0 END +
            CASE WHEN 2 BETWEEN @qsy AND @jsy THEN b.ys2 ELSE 0 END + CASE WHEN 3 BETWEEN @qsy AND
            @jsy THEN b.ys3 ELSE 0 END + CASE WHEN 4 BETWEEN @qsy AND @jsy THEN b.ys4 ELSE 0 END +
            CASE WHEN 5 BETWEEN @qsy AND @jsy THEN b.ys5 ELSE 0 END + CASE WHEN 6 BETWEEN @qsy AND
            @jsy THEN b.ys6 ELSE 0 END + CASE WHEN 7 BETWEEN @qsy AND @jsy THEN b.ys7 ELSE 0 END +
            CASE WHEN 8 BETWEEN @qsy AND @jsy THEN b.ys8 ELSE 0 END + CASE WHEN 9 BETWEEN @qsy AND
            @jsy THEN b.ys9 ELSE 0 END + CASE WHEN 10 BETWEEN @qsy AND @jsy THEN b.ys10 ELSE 0 END +
            CASE WHEN 11 BETWEEN @qsy AND @jsy THEN b.ys11 ELSE 0 END + CASE WHEN 12 BETWEEN @qsy
            AND @jsy THEN b.ys12 ELSE 0 END) FROM GL_Kmys b
        WHERE b.kjnd = #fx.kjnd AND b.kmdm = @kmdm AND b.jdfx = @jdfx), 0)
    UPDATE #fx SET sj = ISNULL((SELECT SUM(CASE WHEN @jdfx = '借' THEN CASE WHEN 1 BETWEEN @qsy AND
            @jsy THEN y.kmjf1 ELSE 0 END + CASE WHEN 2 BETWEEN @qsy AND @jsy THEN y.kmjf2 ELSE 0 END
            + CASE WHEN 3 BETWEEN @qsy AND @jsy THEN y.kmjf3 ELSE 0 END + CASE WHEN 4 BETWEEN @qsy
            AND @jsy THEN y.kmjf4 ELSE 0 END + CASE WHEN 5 BETWEEN @qsy AND @jsy THEN y.kmjf5 ELSE 0
            END + CASE WHEN 6 BETWEEN @qsy AND @jsy THEN y.kmjf6 ELSE 0 END + CASE WHEN 7 BETWEEN
            @qsy AND @jsy THEN y.kmjf7 ELSE 0 END + CASE WHEN 8 BETWEEN @qsy AND @jsy THEN y.kmjf8
            ELSE 0 END + CASE WHEN 9 BETWEEN @qsy AND @jsy THEN y.kmjf9 ELSE 0 END + CASE WHEN 10
            BETWEEN @qsy AND @jsy THEN y.kmjf10 ELSE 0 END + CASE WHEN 11 BETWEEN @qsy AND @jsy THEN
            y.kmjf11 ELSE 0 END + CASE WHEN 12 BETWEEN @qsy AND @jsy THEN y.kmjf12 ELSE 0 END + CASE
            WHEN 13 BETWEEN @qsy AND @jsy THEN y.kmjf13 ELSE 0 END
        ELSE CASE WHEN 1 BETWEEN @qsy AND @jsy THEN y.kmdf1 ELSE 0 END + CASE WHEN 2 BETWEEN @qsy
                AND @jsy THEN y.kmdf2 ELSE 0 END + CASE WHEN 3 BETWEEN @qsy AND @jsy THEN y.kmdf3
                ELSE 0 END + CASE WHEN 4 BETWEEN @qsy AND @jsy THEN y.kmdf4 ELSE 0 END + CASE WHEN 5
                BETWEEN @qsy AND @jsy THEN y.kmdf5 ELSE 0 END + CASE WHEN 6 BETWEEN @qsy AND @jsy
                THEN y.kmdf6 ELSE 0 END + CASE WHEN 7 BETWEEN @qsy AND @jsy THEN y.kmdf7 ELSE 0 END
                + CASE WHEN 8 BETWEEN @qsy AND @jsy THEN y.kmdf8 ELSE 0 END + CASE WHEN 9 BETWEEN
                @qsy AND @jsy THEN y.kmdf9 ELSE 0 END + CASE WHEN 10 BETWEEN @qsy AND @jsy THEN
                y.kmdf10 ELSE 0 END + CASE WHEN 11 BETWEEN @qsy AND @jsy THEN y.kmdf11 ELSE 0 END +
                CASE WHEN 12 BETWEEN @qsy AND @jsy THEN y.kmdf12 ELSE 0 END + CASE WHEN 13 BETWEEN
                @qsy AND @jsy THEN y.kmdf13 ELSE 0 END END) FROM GL_Kmye y
        WHERE y.kjnd = #fx.kjnd AND y.kmdm = @kmdm AND y.yeblx = @qslx AND y.gsdm LIKE RTRIM(@gsdm)
                + '%'), 0)
END
ELSE
BEGIN
    UPDATE #fx SET ys = ISNULL((SELECT SUM(CASE WHEN 1 BETWEEN @qsy AND @jsy THEN b.ys1 ELSE 0 END +
            CASE WHEN 2 BETWEEN @qsy AND @jsy THEN b.ys2 ELSE 0 END + CASE WHEN 3 BETWEEN @qsy AND
            @jsy THEN b.ys3 ELSE 0 END + CASE WHEN 4 BETWEEN @qsy AND @jsy THEN b.ys4 ELSE 0 END +
            CASE WHEN 5 BETWEEN @qsy AND @jsy THEN b.ys5 ELSE 0 END + CASE WHEN 6 BETWEEN @qsy AND
            @jsy THEN b.ys6 ELSE 0 END + CASE WHEN 7 BETWEEN @qsy AND @jsy THEN b.ys7 ELSE 0 END +
            CASE WHEN 8 BETWEEN @qsy AND @jsy THEN b.ys8 ELSE 0 END + CASE WHEN 9 BETWEEN @qsy AND
            @jsy THEN b.ys9 ELSE 0 END + CASE WHEN 10 BETWEEN @qsy AND @jsy THEN b.ys10 ELSE 0 END +
            CASE WHEN 11 BETWEEN @qsy AND @jsy THEN b.ys11 ELSE 0 END + CASE WHEN 12 BETWEEN @qsy
            AND @jsy THEN b.ys12 ELSE 0 END) FROM GL_Fzys b
        WHERE b.kjnd = #fx.kjnd AND b.ysblx = @ysblx AND b.fzdm = @fzdm AND b.kmdm = @kmdm
          AND b.jdfx = @jdfx), 0)
    UPDATE #fx SET sj = ISNULL((SELECT SUM(CASE WHEN @jdfx = '借' THEN CASE WHEN 1 BETWEEN @qsy AND
            @jsy THEN f.yj1 ELSE 0 END + CASE WHEN 2 BETWEEN @qsy AND @jsy THEN f.yj2 ELSE 0 END +
            CASE WHEN 3 BETWEEN @qsy AND @jsy THEN f.yj3 ELSE 0 END + CASE WHEN 4 BETWEEN @qsy AND
            @jsy THEN f.yj4 ELSE 0 END + CASE WHEN 5 BETWEEN @qsy AND @jsy THEN f.yj5 ELSE 0 END +
            CASE WHEN 6 BETWEEN @qsy AND @jsy THEN f.yj6 ELSE 0 END + CASE WHEN 7 BETWEEN @qsy AND
            @jsy THEN f.yj7 ELSE 0 END + CASE WHEN 8 BETWEEN @qsy AND @jsy THEN f.yj8 ELSE 0 END +
            CASE WHEN 9 BETWEEN @qsy AND @jsy THEN f.yj9 ELSE 0 END + CASE WHEN 10 BETWEEN @qsy AND
            @jsy THEN f.yj10 ELSE 0 END + CASE WHEN 11 BETWEEN @qsy AND @jsy THEN f.yj11 ELSE 0 END
            + CASE WHEN 12 BETWEEN @qsy AND @jsy THEN f.yj12 ELSE 0 END + CASE WHEN 13 BETWEEN @qsy
            AND @jsy THEN f.yj13 ELSE 0 END
        ELSE CASE WHEN 1 BETWEEN @qsy AND @jsy THEN f.yd1 ELSE 0 END + CASE WHEN 2 BETWEEN @qsy AND
                @jsy THEN f.yd2 ELSE 0 END + CASE WHEN 3 BETWEEN @qsy AND @jsy THEN f.yd3 ELSE 0 END
                + CASE WHEN 4 BETWEEN @qsy AND @jsy THEN f.yd4 ELSE 0 END + CASE WHEN 5 BETWEEN @qsy
                AND @jsy THEN f.yd5 ELSE 0 END + CASE WHEN 6 BETWEEN @qsy AND @jsy THEN f.yd6 ELSE 0
                END + CASE WHEN 7 BETWEEN @qsy AND @jsy THEN f.yd7 ELSE 0 END + CASE WHEN 8 BETWEEN
                @qsy AND @jsy THEN f.yd8 ELSE 0 END + CASE WHEN 9 BETWEEN @qsy AND @jsy THEN f.yd9
                ELSE 0 END + CASE WHEN 10 BETWEEN @qsy AND @jsy THEN f.yd10 ELSE 0 END + CASE WHEN
                11 BETWEEN @qsy AND @jsy THEN f.yd11 ELSE 0 END + CASE WHEN 12 BETWEEN @qsy AND @jsy
                THEN f.yd12 ELSE 0 END + CASE WHEN 13 BETWEEN @qsy AND @jsy THEN f.yd13 ELSE 0 END
                END) FROM GL_Fzye f
        WHERE f.kjnd = #fx.kjnd AND f.kmdm = @kmdm AND f.yeblx = @ysblx + ' ' + @qslx
          AND f.fzdm1 = @fzdm AND f.gsdm LIKE RTRIM(@gsdm) + '%'), 0)
END
SELECT kjnd, ys = ROUND(ys, 4), sj = ROUND(sj, 4), ce = ROUND(ys - sj, 4) FROM #fx ORDER BY kjnd
        DESC
/* GLSP_KMZXFX END*/
GO

/* GLSP_QMJZ BEGIN*/
CREATE PROCEDURE GLSP_QMJZ @gsdm varchar(12), @ikjqj int, @kjnd char(4)
AS
-- Period-end close. Period 12 carries the year's balances into the next year's openings (a
-- debit net as opening debit, a credit net as opening credit; projects carry their gross sums,
-- cash-flow items nothing) and the currencies when the next year has none; period 13 adds its
-- net movement to those openings. Answers 'ok', or 'Error' after rolling back.
SET NOCOUNT ON
DECLARE @err int, @next char(4)
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @err = 0, @next = CONVERT(char(4), CONVERT(int, @kjnd) + 1)
CREATE TABLE #ye (yeblx char(4), kmdm char(16), wbdm char(4), gsdm char(12), nj float, nd float,
    mode char(1))
CREATE TABLE #fz (kmdm char(16), yeblx char(4), fzdm1 char(20), fzdm2 char(20), wbdm char(4),
    gsdm char(12), nj float, nd float, mode char(1))
BEGIN TRANSACTION
UPDATE PubKjqj SET jzbz = '1', syzt = '1' WHERE kjnd = @kjnd AND kjqjxh = @ikjqj
SELECT @err = @err + @@error
IF @ikjqj = 12
BEGIN
    INSERT INTO #ye
    SELECT yeblx, kmdm, wbdm, gsdm, ROUND(kmncj - kmncd + kmjf1 + kmjf2 + kmjf3 + kmjf4 + kmjf5 +
            kmjf6 + kmjf7 + kmjf8 + kmjf9 + kmjf10 + kmjf11 + kmjf12 - (kmdf1 + kmdf2 + kmdf3 +
            kmdf4 + kmdf5 + kmdf6 + kmdf7 + kmdf8 + kmdf9 + kmdf10 + kmdf11 + kmdf12), 4), 0, 'S'
    FROM GL_Kmye WHERE kjnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
    UPDATE #ye SET nd = CASE WHEN nj < 0 THEN -nj ELSE 0 END, nj = CASE WHEN nj > 0 THEN nj ELSE 0
            END
    INSERT INTO #fz
    SELECT kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm,
        CASE WHEN yeblx LIKE '1 %' THEN ROUND(ncj + yj1 + yj2 + yj3 + yj4 + yj5 + yj6 + yj7 + yj8 +
                yj9 + yj10 + yj11 + yj12, 4)
             WHEN CHARINDEX('X', yeblx) > 0 THEN 0
             ELSE ROUND(ncj - ncd + yj1 + yj2 + yj3 + yj4 + yj5 + yj6 + yj7 + yj8 + yj9 + yj10 +
                     yj11 + yj12 - (yd1 + yd2 + yd3 + yd4 + yd5 + yd6 + yd7 + yd8 + yd9 + yd10 +
                     yd11 + yd12), 4) END,
        CASE WHEN yeblx LIKE '1 %' THEN ROUND(ncd + yd1 + yd2 + yd3 + yd4 + yd5 + yd6 + yd7 + yd8 +
                yd9 + yd10 + yd11 + yd12, 4) ELSE 0 END,
        'P'
    FROM GL_Fzye WHERE kjnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
    UPDATE #fz SET nd = CASE WHEN nj < 0 THEN -nj ELSE 0 END, nj = CASE WHEN nj > 0 THEN nj ELSE 0
            END
    WHERE yeblx NOT LIKE '1 %'
    UPDATE #fz SET mode = 'S'
    -- A first carry into an empty year replaces the year's pre-posted balances.
    IF NOT EXISTS (SELECT * FROM GL_Kmye WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%')
    BEGIN
        DELETE GL_Kmyek WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%'
        SELECT @err = @err + @@error
        DELETE GL_Fzyek WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%'
        SELECT @err = @err + @@error
    END
    IF NOT EXISTS (SELECT * FROM PubBizh WHERE kmnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%')
    BEGIN
        INSERT INTO PubBizh (wbdm, kmnd, gsdm, wbmc, wbdw, wbzsfs, wbbf, wbxsw, wbhl1, wbhl2, wbhl3,
                wbhl4, wbhl5, wbhl6, wbhl7, wbhl8, wbhl9, wbhl10, wbhl11, wbhl12, wbhl13,
            wbjzhl1, wbjzhl2, wbjzhl3, wbjzhl4, wbjzhl5, wbjzhl6, wbjzhl7, wbjzhl8, wbjzhl9,
                    wbjzhl10, wbjzhl11, wbjzhl12, wbjzhl13, syzt, Jlr_ID, Jl_RQ, Xgr_ID, Xg_RQ,
                    sjly, sc)
        SELECT wbdm, @next, gsdm, wbmc, wbdw, wbzsfs, wbbf, wbxsw, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0,
            wbjzhl1, wbjzhl2, wbjzhl3, wbjzhl4, wbjzhl5, wbjzhl6, wbjzhl7, wbjzhl8, wbjzhl9,
                    wbjzhl10, wbjzhl11, wbjzhl12, wbjzhl13, syzt, Jlr_ID, Jl_RQ, Xgr_ID, Xg_RQ,
                    sjly, sc
        FROM PubBizh WHERE kmnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%'
        SELECT @err = @err + @@error
    END
END
IF @ikjqj = 13
BEGIN
    INSERT INTO #ye
    SELECT yeblx, kmdm, wbdm, gsdm, kmjf13, kmdf13, 'A'
    FROM GL_Kmye WHERE kjnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
    INSERT INTO #fz
    SELECT kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm, yj13, yd13,
        CASE WHEN yeblx LIKE '1 %' THEN 'G' ELSE 'A' END
    FROM GL_Fzye
    WHERE kjnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%' AND CHARINDEX('X', yeblx) = 0
    SELECT @err = @err + @@error
END
INSERT INTO GL_Kmye (kjnd, yeblx, kmdm, wbdm, gsdm)
SELECT @next, e.yeblx, e.kmdm, e.wbdm, e.gsdm FROM #ye e
WHERE NOT EXISTS (SELECT * FROM GL_Kmye t WHERE t.kjnd = @next AND t.yeblx = e.yeblx
    AND t.kmdm = e.kmdm AND t.wbdm = e.wbdm AND t.gsdm = e.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Kmye SET
    kmncj = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd > 0
        THEN GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd ELSE 0 END ELSE e.nj END,
    kmncd = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd < 0
        THEN -(GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd) ELSE 0 END ELSE e.nd END
FROM GL_Kmye, #ye e
WHERE GL_Kmye.kjnd = @next AND GL_Kmye.yeblx = e.yeblx AND GL_Kmye.kmdm = e.kmdm AND GL_Kmye.wbdm =
        e.wbdm
  AND GL_Kmye.gsdm = e.gsdm
SELECT @err = @err + @@error
INSERT INTO GL_Kmyek (kjnd, yeblx, kmdm, wbdm, gsdm)
SELECT @next, e.yeblx, e.kmdm, e.wbdm, e.gsdm FROM #ye e
WHERE NOT EXISTS (SELECT * FROM GL_Kmyek t WHERE t.kjnd = @next AND t.yeblx = e.yeblx
    AND t.kmdm = e.kmdm AND t.wbdm = e.wbdm AND t.gsdm = e.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Kmyek SET
    kmncj = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd > 0
        THEN GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd ELSE 0 END ELSE e.nj END,
    kmncd = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd < 0
        THEN -(GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd) ELSE 0 END ELSE e.nd END
FROM GL_Kmyek, #ye e
WHERE GL_Kmyek.kjnd = @next AND GL_Kmyek.yeblx = e.yeblx AND GL_Kmyek.kmdm = e.kmdm AND
        GL_Kmyek.wbdm = e.wbdm
  AND GL_Kmyek.gsdm = e.gsdm
SELECT @err = @err + @@error
INSERT INTO GL_Fzye (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm)
SELECT @next, f.kmdm, f.yeblx, f.fzdm1, f.fzdm2, f.wbdm, f.gsdm FROM #fz f
WHERE NOT EXISTS (SELECT * FROM GL_Fzye t WHERE t.kjnd = @next AND t.kmdm = f.kmdm
    AND t.yeblx = f.yeblx AND t.fzdm1 = f.fzdm1 AND t.fzdm2 = f.fzdm2 AND t.wbdm = f.wbdm
    AND t.gsdm = f.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Fzye SET
    ncj = CASE WHEN f.mode = 'G' THEN GL_Fzye.ncj + f.nj WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzye.ncj - GL_Fzye.ncd + f.nj - f.nd > 0 THEN GL_Fzye.ncj - GL_Fzye.ncd +
                f.nj - f.nd ELSE 0 END
        ELSE f.nj END,
    ncd = CASE WHEN f.mode = 'G' THEN GL_Fzye.ncd + f.nd WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzye.ncj - GL_Fzye.ncd + f.nj - f.nd < 0 THEN -(GL_Fzye.ncj - GL_Fzye.ncd
                + f.nj - f.nd) ELSE 0 END
        ELSE f.nd END
FROM GL_Fzye, #fz f
WHERE GL_Fzye.kjnd = @next AND GL_Fzye.kmdm = f.kmdm AND GL_Fzye.yeblx = f.yeblx AND GL_Fzye.fzdm1 =
        f.fzdm1
  AND GL_Fzye.fzdm2 = f.fzdm2 AND GL_Fzye.wbdm = f.wbdm AND GL_Fzye.gsdm = f.gsdm
SELECT @err = @err + @@error
INSERT INTO GL_Fzyek (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm)
SELECT @next, f.kmdm, f.yeblx, f.fzdm1, f.fzdm2, f.wbdm, f.gsdm FROM #fz f
WHERE NOT EXISTS (SELECT * FROM GL_Fzyek t WHERE t.kjnd = @next AND t.kmdm = f.kmdm
    AND t.yeblx = f.yeblx AND t.fzdm1 = f.fzdm1 AND t.fzdm2 = f.fzdm2 AND t.wbdm = f.wbdm
    AND t.gsdm = f.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Fzyek SET
    ncj = CASE WHEN f.mode = 'G' THEN GL_Fzyek.ncj + f.nj WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzyek.ncj - GL_Fzyek.ncd + f.nj - f.nd > 0 THEN GL_Fzyek.ncj -
                GL_Fzyek.ncd + f.nj - f.nd ELSE 0 END
        ELSE f.nj END,
    ncd = CASE WHEN f.mode = 'G' THEN GL_Fzyek.ncd + f.nd WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzyek.ncj - GL_Fzyek.ncd + f.nj - f.nd < 0 THEN -(GL_Fzyek.ncj -
                GL_Fzyek.ncd + f.nj - f.nd) ELSE 0 END
        ELSE f.nd END
FROM GL_Fzyek, #fz f
WHERE GL_Fzyek.kjnd = @next AND GL_Fzyek.kmdm = f.kmdm AND GL_Fzyek.yeblx = f.yeblx AND
        GL_Fzyek.fzdm1 = f.fzdm1
  AND GL_Fzyek.fzdm2 = f.fzdm2 AND GL_Fzyek.wbdm = f.wbdm AND GL_Fzyek.gsdm = f.gsdm
SELECT @err = @err + @@error
IF @err <> 0
BEGIN
    ROLLBACK TRANSACTION
    SELECT result = 'Error'
    RETURN
END
COMMIT TRANSACTION
SELECT result = 'ok'
/* GLSP_QMJZ END*/
GO

/* GLSP_QMFJZ BEGIN*/
CREATE PROCEDURE GLSP_QMFJZ @gsdm varchar(12), @szkjqj char(6), @sztempkjqj char(6)
AS
-- Undoes the close of period szkjqj: voids the vouchers that close generated in sztempkjqj,
-- reopens the period and takes back what the close carried into the next year.
SET NOCOUNT ON
DECLARE @err int, @kjnd char(4), @next char(4), @n int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @err = 0, @kjnd = LEFT(@szkjqj, 4), @n = CONVERT(int, SUBSTRING(@szkjqj, 5, 2))
SELECT @next = CONVERT(char(4), CONVERT(int, @kjnd) + 1)
BEGIN TRANSACTION
UPDATE GL_Pzml SET zt = 0
WHERE kjqj = @sztempkjqj AND gsdm LIKE RTRIM(@gsdm) + '%' AND SUBSTRING(pzhzbz, 11, 6) = @szkjqj
SELECT @err = @err + @@error
UPDATE PubKjqj SET jzbz = '0', syzt = '0' WHERE kjnd = @kjnd AND kjqjxh = @n
SELECT @err = @err + @@error
UPDATE PubKjqj SET qmpzpc = 0 WHERE kjnd = @kjnd AND kjqjxh >= @n
SELECT @err = @err + @@error
IF @n = 12
BEGIN
    UPDATE GL_Kmye SET kmncj = 0, kmncd = 0 WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
    UPDATE GL_Kmyek SET kmncj = 0, kmncd = 0 WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
    UPDATE GL_Fzye SET ncj = 0, ncd = 0 WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
    UPDATE GL_Fzyek SET ncj = 0, ncd = 0 WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
    DELETE GL_Xmlje WHERE kjnd = @next AND gsdm LIKE RTRIM(@gsdm) + '%'
    SELECT @err = @err + @@error
END
IF @n = 13
BEGIN
    CREATE TABLE #ye (yeblx char(4), kmdm char(16), wbdm char(4), gsdm char(12), nj float,
        nd float, mode char(1))
    CREATE TABLE #fz (kmdm char(16), yeblx char(4), fzdm1 char(20), fzdm2 char(20),
        wbdm char(4), gsdm char(12), nj float, nd float, mode char(1))
    INSERT INTO #ye
    SELECT yeblx, kmdm, wbdm, gsdm, kmdf13, kmjf13, 'A'
    FROM GL_Kmye WHERE kjnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%'
    INSERT INTO #fz
    SELECT kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm,
        CASE WHEN yeblx LIKE '1 %' THEN -yj13 ELSE yd13 END,
        CASE WHEN yeblx LIKE '1 %' THEN -yd13 ELSE yj13 END,
        CASE WHEN yeblx LIKE '1 %' THEN 'G' ELSE 'A' END
    FROM GL_Fzye
    WHERE kjnd = @kjnd AND gsdm LIKE RTRIM(@gsdm) + '%' AND CHARINDEX('X', yeblx) = 0
INSERT INTO GL_Kmye (kjnd, yeblx, kmdm, wbdm, gsdm)
SELECT @next, e.yeblx, e.kmdm, e.wbdm, e.gsdm FROM #ye e
WHERE NOT EXISTS (SELECT * FROM GL_Kmye t WHERE t.kjnd = @next AND t.yeblx = e.yeblx
    AND t.kmdm = e.kmdm AND t.wbdm = e.wbdm AND t.gsdm = e.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Kmye SET
    kmncj = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd > 0
        THEN GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd ELSE 0 END ELSE e.nj END,
    kmncd = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd < 0
        THEN -(GL_Kmye.kmncj - GL_Kmye.kmncd + e.nj - e.nd) ELSE 0 END ELSE e.nd END
FROM GL_Kmye, #ye e
WHERE GL_Kmye.kjnd = @next AND GL_Kmye.yeblx = e.yeblx AND GL_Kmye.kmdm = e.kmdm AND GL_Kmye.wbdm =
        e.wbdm
  AND GL_Kmye.gsdm = e.gsdm
SELECT @err = @err + @@error
INSERT INTO GL_Kmyek (kjnd, yeblx, kmdm, wbdm, gsdm)
SELECT @next, e.yeblx, e.kmdm, e.wbdm, e.gsdm FROM #ye e
WHERE NOT EXISTS (SELECT * FROM GL_Kmyek t WHERE t.kjnd = @next AND t.yeblx = e.yeblx
    AND t.kmdm = e.kmdm AND t.wbdm = e.wbdm AND t.gsdm = e.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Kmyek SET
    kmncj = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd > 0
        THEN GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd ELSE 0 END ELSE e.nj END,
    kmncd = CASE WHEN e.mode = 'A' THEN CASE WHEN GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd < 0
        THEN -(GL_Kmyek.kmncj - GL_Kmyek.kmncd + e.nj - e.nd) ELSE 0 END ELSE e.nd END
FROM GL_Kmyek, #ye e
WHERE GL_Kmyek.kjnd = @next AND GL_Kmyek.yeblx = e.yeblx AND GL_Kmyek.kmdm = e.kmdm AND
        GL_Kmyek.wbdm = e.wbdm
  AND GL_Kmyek.gsdm = e.gsdm
SELECT @err = @err + @@error
INSERT INTO GL_Fzye (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm)
SELECT @next, f.kmdm, f.yeblx, f.fzdm1, f.fzdm2, f.wbdm, f.gsdm FROM #fz f
WHERE NOT EXISTS (SELECT * FROM GL_Fzye t WHERE t.kjnd = @next AND t.kmdm = f.kmdm
    AND t.yeblx = f.yeblx AND t.fzdm1 = f.fzdm1 AND t.fzdm2 = f.fzdm2 AND t.wbdm = f.wbdm
    AND t.gsdm = f.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Fzye SET
    ncj = CASE WHEN f.mode = 'G' THEN GL_Fzye.ncj + f.nj WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzye.ncj - GL_Fzye.ncd + f.nj - f.nd > 0 THEN GL_Fzye.ncj - GL_Fzye.ncd +
                f.nj - f.nd ELSE 0 END
        ELSE f.nj END,
    ncd = CASE WHEN f.mode = 'G' THEN GL_Fzye.ncd + f.nd WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzye.ncj - GL_Fzye.ncd + f.nj - f.nd < 0 THEN -(GL_Fzye.ncj - GL_Fzye.ncd
                + f.nj - f.nd) ELSE 0 END
        ELSE f.nd END
FROM GL_Fzye, #fz f
WHERE GL_Fzye.kjnd = @next AND GL_Fzye.kmdm = f.kmdm AND GL_Fzye.yeblx = f.yeblx AND GL_Fzye.fzdm1 =
        f.fzdm1
  AND GL_Fzye.fzdm2 = f.fzdm2 AND GL_Fzye.wbdm = f.wbdm AND GL_Fzye.gsdm = f.gsdm
SELECT @err = @err + @@error
INSERT INTO GL_Fzyek (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm)
SELECT @next, f.kmdm, f.yeblx, f.fzdm1, f.fzdm2, f.wbdm, f.gsdm FROM #fz f
WHERE NOT EXISTS (SELECT * FROM GL_Fzyek t WHERE t.kjnd = @next AND t.kmdm = f.kmdm
    AND t.yeblx = f.yeblx AND t.fzdm1 = f.fzdm1 AND t.fzdm2 = f.fzdm2 AND t.wbdm = f.wbdm
    AND t.gsdm = f.gsdm)
SELECT @err = @err + @@error
UPDATE GL_Fzyek SET
    ncj = CASE WHEN f.mode = 'G' THEN GL_Fzyek.ncj + f.nj WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzyek.ncj - GL_Fzyek.ncd + f.nj - f.nd > 0 THEN GL_Fzyek.ncj -
                GL_Fzyek.ncd + f.nj - f.nd ELSE 0 END
        ELSE f.nj END,
    ncd = CASE WHEN f.mode = 'G' THEN GL_Fzyek.ncd + f.nd WHEN f.mode = 'A'
        THEN CASE WHEN GL_Fzyek.ncj - GL_Fzyek.ncd + f.nj - f.nd < 0 THEN -(GL_Fzyek.ncj -
                GL_Fzyek.ncd + f.nj - f.nd) ELSE 0 END
        ELSE f.nd END
FROM GL_Fzyek, #fz f
WHERE GL_Fzyek.kjnd = @next AND GL_Fzyek.kmdm = f.kmdm AND GL_Fzyek.yeblx = f.yeblx AND
        GL_Fzyek.fzdm1 = f.fzdm1
  AND GL_Fzyek.fzdm2 = f.fzdm2 AND GL_Fzyek.wbdm = f.wbdm AND GL_Fzyek.gsdm = f.gsdm
SELECT @err = @err + @@error
END
IF @err <> 0
BEGIN
    ROLLBACK TRANSACTION
    SELECT result = 'Error'
    RETURN
END
COMMIT TRANSACTION
SELECT result = 'ok'
/* GLSP_QMFJZ END*/
GO

/* GLSP_PeriodBalances BEGIN*/
CREATE PROCEDURE GLSP_PeriodBalances @AGSDM char(12), @AKJQJ char(6), @AKMFJ char(20), @posted char(1),
        @err int OUTPUT
AS
-- Rebuilds one period's column of the balances from the period's vouchers, inside the caller's
-- transaction: the posted balances GL_Kmye and GL_Fzye from the audited and posted vouchers
-- (@posted '1'), the pre-posted GL_Kmyek and GL_Fzyek from every voucher that is not void
-- ('0'); the opening and the other periods stay. AKMFJ is the account code scheme. @err is 0
-- when every write succeeded.
SET NOCOUNT ON
DECLARE @kjnd char(4), @n int, @rest varchar(20), @part varchar(20), @pos int, @len int,
    @km varchar(10), @fz varchar(10), @jf varchar(10), @df varchar(10), @yj varchar(10),
    @yd varchar(10), @where varchar(100), @sql varchar(8000)
IF @AGSDM = '_' SELECT @AGSDM = ''
SELECT @kjnd = LEFT(@AKJQJ, 4), @n = CONVERT(int, SUBSTRING(@AKJQJ, 5, 2))
CREATE TABLE #km (kmdm char(16), yeblx char(4), wbdm char(4), gsdm char(12), jf float, df float)
CREATE TABLE #fz (kmdm char(16), yeblx char(4), fzdm1 char(20), fzdm2 char(20), wbdm char(4),
    gsdm char(12), jf float, df float)
CREATE TABLE #line (kmdm char(16), wbdm char(4), gsdm char(12), jd char(2), je float,
    wbje float, sl float, bmdm char(12), wldm char(20), xmdm char(12), fzhs char(10),
    pzly char(2), pzh char(10), flh smallint)
INSERT INTO #line
SELECT n.kmdm, n.wbdm, n.gsdm, n.jdbz, n.je, n.wbje, n.sl, n.bmdm, n.wldm, n.xmdm,
    ISNULL(k.fzhs, ''), n.pzly, n.pzh, n.flh
FROM GL_Pznr n JOIN GL_Pzml m
    ON m.gsdm = n.gsdm AND m.kjqj = n.kjqj AND m.pzly = n.pzly AND m.pzh = n.pzh
    LEFT JOIN GL_Kmxx k ON k.kmdm = n.kmdm AND k.gsdm = n.gsdm
WHERE n.gsdm = @AGSDM AND n.kjqj = @AKJQJ AND (m.zt > 1 OR (@posted = '0' AND m.zt <> 0))
INSERT INTO #km
SELECT kmdm, 'B', wbdm, gsdm, ROUND(SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 4),
    ROUND(SUM(CASE WHEN jd = '借' THEN 0 ELSE je END), 4)
FROM #line GROUP BY kmdm, wbdm, gsdm
INSERT INTO #km
SELECT kmdm, 'S', wbdm, gsdm, ROUND(SUM(CASE WHEN jd = '借' THEN sl ELSE 0 END), 8),
    ROUND(SUM(CASE WHEN jd = '借' THEN 0 ELSE sl END), 8)
FROM #line WHERE sl <> 0 GROUP BY kmdm, wbdm, gsdm
INSERT INTO #km
SELECT kmdm, 'W', wbdm, gsdm, ROUND(SUM(CASE WHEN jd = '借' THEN wbje ELSE 0 END), 4),
    ROUND(SUM(CASE WHEN jd = '借' THEN 0 ELSE wbje END), 4)
FROM #line WHERE wbje <> 0 GROUP BY kmdm, wbdm, gsdm
-- The home-currency sums of the accounts below each non-detail account of a level's length.
CREATE TABLE #parent (kmdm char(16), yeblx char(4), wbdm char(4), gsdm char(12), jf float,
    df float)
SELECT @rest = RTRIM(@AKMFJ), @len = 0
WHILE @rest <> ''
BEGIN
    SELECT @pos = CHARINDEX('-', @rest)
    IF @pos = 0
        SELECT @part = @rest, @rest = ''
    ELSE
        SELECT @part = LEFT(@rest, @pos - 1), @rest = SUBSTRING(@rest, @pos + 1, 20)
    SELECT @len = @len + CONVERT(int, @part)
    INSERT INTO #parent
    SELECT k.kmdm, 'B', s.wbdm, s.gsdm, ROUND(SUM(s.jf), 4), ROUND(SUM(s.df), 4)
    FROM #km s, GL_Kmxx k
    WHERE s.yeblx = 'B' AND k.kmmx = '0' AND k.gsdm = s.gsdm
      AND DATALENGTH(RTRIM(k.kmdm)) = @len AND DATALENGTH(RTRIM(s.kmdm)) > @len
      AND s.kmdm LIKE RTRIM(k.kmdm) + '%'
    GROUP BY k.kmdm, s.wbdm, s.gsdm
END
INSERT INTO #km SELECT * FROM #parent
-- Auxiliary sums: departments, projects, unit and staff partners, cash-flow items and the
-- user-defined kinds.
INSERT INTO #fz
SELECT kmdm, '0 B', bmdm, '', wbdm, gsdm, ROUND(SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 4),
    ROUND(SUM(CASE WHEN jd = '借' THEN 0 ELSE je END), 4)
FROM #line WHERE CHARINDEX('0', fzhs) > 0 GROUP BY kmdm, bmdm, wbdm, gsdm
INSERT INTO #fz
SELECT kmdm, '1 B', xmdm, '', wbdm, gsdm, ROUND(SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 4),
    ROUND(SUM(CASE WHEN jd = '借' THEN 0 ELSE je END), 4)
FROM #line WHERE CHARINDEX('1', fzhs) > 0 GROUP BY kmdm, xmdm, wbdm, gsdm
INSERT INTO #fz
SELECT kmdm, '3 B', wldm, '', wbdm, gsdm, ROUND(SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 4),
    ROUND(SUM(CASE WHEN jd = '借' THEN 0 ELSE je END), 4)
FROM #line WHERE CHARINDEX('3', fzhs) > 0 GROUP BY kmdm, wldm, wbdm, gsdm
INSERT INTO #fz
SELECT kmdm, '2 B', wldm, '', wbdm, gsdm, ROUND(SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 4),
    ROUND(SUM(CASE WHEN jd = '借' THEN 0 ELSE je END), 4)
FROM #line WHERE CHARINDEX('2', fzhs) > 0 AND CHARINDEX('3', fzhs) = 0
GROUP BY kmdm, wldm, wbdm, gsdm
INSERT INTO #fz
SELECT l.kmdm, d.mxlx + ' B', d.fzdm, '', l.wbdm, l.gsdm,
    ROUND(SUM(CASE WHEN l.jd = '借' THEN d.je ELSE 0 END), 4),
    ROUND(SUM(CASE WHEN l.jd = '借' THEN 0 ELSE d.je END), 4)
FROM #line l JOIN GL_Pzflmx d
    ON d.gsdm = l.gsdm AND d.kjqj = @AKJQJ AND d.pzly = l.pzly AND d.pzh = l.pzh AND d.flh = l.flh
WHERE d.mxlx = 'X' OR d.mxlx IN (SELECT lbdm FROM GL_Fzxlb)
GROUP BY l.kmdm, d.mxlx, d.fzdm, l.wbdm, l.gsdm
-- The writes name the pair of tables and the period's columns; they report their errors
-- through #status, which stays empty when the batch itself fails.
SELECT @km = CASE WHEN @posted = '1' THEN 'GL_Kmye' ELSE 'GL_Kmyek' END,
    @fz = CASE WHEN @posted = '1' THEN 'GL_Fzye' ELSE 'GL_Fzyek' END,
    @jf = 'kmjf' + CONVERT(varchar(2), @n), @df = 'kmdf' + CONVERT(varchar(2), @n),
    @yj = 'yj' + CONVERT(varchar(2), @n), @yd = 'yd' + CONVERT(varchar(2), @n),
    @where = 'kjnd = ''' + @kjnd + ''' AND gsdm = ''' + REPLACE(@AGSDM, '''', '''''') + ''''
CREATE TABLE #status (err int)
SELECT @sql = 'DECLARE @e int SELECT @e = 0'
    + ' UPDATE ' + @km + ' SET ' + @jf + ' = 0, ' + @df + ' = 0 WHERE ' + @where
    + ' SELECT @e = @e + @@error'
    + ' INSERT INTO ' + @km + ' (kjnd, yeblx, kmdm, wbdm, gsdm) SELECT ''' + @kjnd + ''', s.yeblx, s.kmdm, s.wbdm, s.gsdm FROM #km s'
    + ' WHERE NOT EXISTS (SELECT * FROM ' + @km + ' t WHERE t.kjnd = ''' + @kjnd + ''' AND t.yeblx = s.yeblx AND t.kmdm = s.kmdm'
    + ' AND t.wbdm = s.wbdm AND t.gsdm = s.gsdm)'
    + ' SELECT @e = @e + @@error'
    + ' UPDATE ' + @km + ' SET ' + @jf + ' = s.jf, ' + @df + ' = s.df FROM ' + @km + ', #km s'
    + ' WHERE ' + @km + '.kjnd = ''' + @kjnd + ''' AND ' + @km + '.yeblx = s.yeblx AND ' + @km + '.kmdm = s.kmdm AND '
    + @km + '.wbdm = s.wbdm AND ' + @km + '.gsdm = s.gsdm'
    + ' SELECT @e = @e + @@error'
    + ' UPDATE ' + @fz + ' SET ' + @yj + ' = 0, ' + @yd + ' = 0 WHERE ' + @where
    + ' SELECT @e = @e + @@error'
    + ' INSERT INTO ' + @fz + ' (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm) SELECT ''' + @kjnd + ''', s.kmdm, s.yeblx, s.fzdm1,'
    + ' s.fzdm2, s.wbdm, s.gsdm FROM #fz s WHERE NOT EXISTS (SELECT * FROM ' + @fz + ' t WHERE t.kjnd = ''' + @kjnd + ''''
    + ' AND t.kmdm = s.kmdm AND t.yeblx = s.yeblx AND t.fzdm1 = s.fzdm1 AND t.fzdm2 = s.fzdm2 AND t.wbdm = s.wbdm AND t.gsdm = s.gsdm)'
    + ' SELECT @e = @e + @@error'
    + ' UPDATE ' + @fz + ' SET ' + @yj + ' = s.jf, ' + @yd + ' = s.df FROM ' + @fz + ', #fz s'
    + ' WHERE ' + @fz + '.kjnd = ''' + @kjnd + ''' AND ' + @fz + '.kmdm = s.kmdm AND ' + @fz + '.yeblx = s.yeblx AND '
    + @fz + '.fzdm1 = s.fzdm1 AND ' + @fz + '.fzdm2 = s.fzdm2 AND ' + @fz + '.wbdm = s.wbdm AND ' + @fz + '.gsdm = s.gsdm'
    + ' SELECT @e = @e + @@error'
    + ' INSERT INTO #status VALUES (@e)'
EXEC (@sql)
SELECT @err = ISNULL((SELECT MAX(err) FROM #status), 1)
/* GLSP_PeriodBalances END*/
GO

/* GLSP_PZYJZ BEGIN*/
CREATE PROCEDURE GLSP_PZYJZ @AGSDM char(12), @AKJQJ char(6), @AKMFJ char(20)
AS
-- Pre-posting: rebuilds the period's column of the pre-posted balances from every voucher that
-- is not void; the opening and the other periods stay. AKMFJ is the account code scheme.
SET NOCOUNT ON
DECLARE @err int, @kjnd char(4), @n int
IF @AGSDM = '_' SELECT @AGSDM = ''
SELECT @kjnd = LEFT(@AKJQJ, 4), @n = CONVERT(int, SUBSTRING(@AKJQJ, 5, 2))
BEGIN TRANSACTION
EXEC GLSP_PeriodBalances @AGSDM, @AKJQJ, @AKMFJ, '0', @err OUTPUT
UPDATE PubKjqj SET xgzt = '0' WHERE kjnd = @kjnd AND kjqjxh = @n
SELECT @err = @err + @@error
IF @err <> 0
BEGIN
    ROLLBACK TRANSACTION
    SELECT result = '0'
    RETURN
END
COMMIT TRANSACTION
SELECT result = '1'
/* GLSP_PZYJZ END*/
GO

/* GLSP_PZKSJZ BEGIN*/
CREATE PROCEDURE GLSP_PZKSJZ @AGSDM char(12), @AKJQJ char(6), @AKMFJ char(20), @AJZR char(10),
        @AJZRID int, @AJZRQ char(8)
AS
-- Posting: rebuilds the period's column of the posted balances from the audited and posted
-- vouchers, marks the audited ones posted by AJZR, and rebuilds the period's partner
-- transactions.
SET NOCOUNT ON
DECLARE @err int, @kjnd char(4), @n int, @len int
IF @AGSDM = '_' SELECT @AGSDM = ''
SELECT @kjnd = LEFT(@AKJQJ, 4), @n = CONVERT(int, SUBSTRING(@AKJQJ, 5, 2))
BEGIN TRANSACTION
EXEC GLSP_PeriodBalances @AGSDM, @AKJQJ, @AKMFJ, '1', @err OUTPUT
UPDATE GL_Pzml SET zt = 3, jzr = @AJZR, jzrID = @AJZRID, jzrq = @AJZRQ
WHERE gsdm = @AGSDM AND kjqj = @AKJQJ AND zt > 1
SELECT @err = @err + @@error
-- The period's partner transactions: one per posted line on a staff or unit partner account.
DELETE GL_Wlyw WHERE gsdm = @AGSDM AND kjqj = @AKJQJ
SELECT @err = @err + @@error
SELECT IDENTITY(int, 1, 1) AS xh, n.pzly, n.pzh, n.flh
INTO #wl
FROM GL_Pznr n JOIN GL_Pzml m
    ON m.gsdm = n.gsdm AND m.kjqj = n.kjqj AND m.pzly = n.pzly AND m.pzh = n.pzh
    JOIN GL_Kmxx k ON k.kmdm = n.kmdm AND k.gsdm = n.gsdm
WHERE n.gsdm = @AGSDM AND n.kjqj = @AKJQJ AND m.zt = 3
  AND (CHARINDEX('2', k.fzhs) > 0 OR CHARINDEX('3', k.fzhs) > 0)
ORDER BY n.pzly, n.pzh, n.flh
SELECT @err = @err + @@error
SELECT @len = ISNULL(MAX(xh), 0) FROM GL_Wlyw
INSERT INTO GL_Wlyw (gsdm, kjqj, pzly, pzh, pzrq, jsr, dzbz, dzrq, flh, xh, zy, kmdm, wbdm, hl,
        wbje, jd, je, yspz, sl, dj, bmdm, wldm, xmdm, fzdm1, fzdm2, wldrq)
SELECT n.gsdm, n.kjqj, n.pzly, n.pzh, m.pzrq, m.jsr, '0', '', n.flh, @len + w.xh, ISNULL(n.zy, ''),
        n.kmdm,
    n.wbdm, n.hl, n.wbje, n.jdbz, n.je, n.spz, n.sl, n.dj, n.bmdm, n.wldm, n.xmdm, '', '', n.wldrq
FROM #wl w, GL_Pznr n, GL_Pzml m
WHERE n.gsdm = @AGSDM AND n.kjqj = @AKJQJ AND n.pzly = w.pzly AND n.pzh = w.pzh AND n.flh = w.flh
  AND m.gsdm = n.gsdm AND m.kjqj = n.kjqj AND m.pzly = n.pzly AND m.pzh = n.pzh
SELECT @err = @err + @@error
UPDATE PubKjqj SET xgzt = '0' WHERE kjnd = @kjnd AND kjqjxh = @n
SELECT @err = @err + @@error
IF @err <> 0
BEGIN
    ROLLBACK TRANSACTION
    SELECT result = '0'
    RETURN
END
COMMIT TRANSACTION
SELECT result = '1'
/* GLSP_PZKSJZ END*/
GO

/* GLSP_QMDZ BEGIN*/
CREATE PROCEDURE GLSP_QMDZ @gsdm varchar(12), @bwbdm char(4), @kjqj char(6), @bm char(1),
    @xm char(1), @gr char(1), @dw char(1), @xj char(1), @f1 char(1), @f2 char(1), @f3 char(1),
    @f4 char(1)
AS
-- Period-end reconciliation: the period's movements of the posted balances against the sums of
-- the period's audited and posted voucher lines, per detail account ('KM') and, for each kind
-- whose mark is '1', per auxiliary kind; the user-defined marks f1 to f4 name their kind
-- letter. Answers the rows that do not agree (amounts compared at 4 decimals).
SET NOCOUNT ON
DECLARE @kjnd char(4), @n int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @kjnd = LEFT(@kjqj, 4), @n = CONVERT(int, SUBSTRING(@kjqj, 5, 2))
SELECT n.kmdm, n.jdbz AS jd, n.je, n.pzly, n.pzh, n.flh, ISNULL(k.fzhs, '') AS fzhs
INTO #line
FROM GL_Pznr n JOIN GL_Pzml m
    ON m.gsdm = n.gsdm AND m.kjqj = n.kjqj AND m.pzly = n.pzly AND m.pzh = n.pzh
    LEFT JOIN GL_Kmxx k ON k.kmdm = n.kmdm AND k.gsdm = n.gsdm
WHERE n.gsdm = @gsdm AND n.kjqj = @kjqj AND m.zt > 1
DELETE GL_Qmdz_tmp
INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
SELECT 'KM', y.kmdm, SUM(CASE @n WHEN 1 THEN y.kmjf1 WHEN 2 THEN y.kmjf2 WHEN 3 THEN y.kmjf3 WHEN 4
        THEN y.kmjf4 WHEN 5 THEN y.kmjf5 WHEN 6 THEN y.kmjf6 WHEN 7 THEN y.kmjf7 WHEN 8 THEN y.kmjf8
        WHEN 9 THEN y.kmjf9 WHEN 10 THEN y.kmjf10 WHEN 11 THEN y.kmjf11 WHEN 12 THEN y.kmjf12 WHEN
        13 THEN y.kmjf13 ELSE 0 END), 0, SUM(CASE @n WHEN 1 THEN y.kmdf1 WHEN 2 THEN y.kmdf2 WHEN 3
        THEN y.kmdf3 WHEN 4 THEN y.kmdf4 WHEN 5 THEN y.kmdf5 WHEN 6 THEN y.kmdf6 WHEN 7 THEN y.kmdf7
        WHEN 8 THEN y.kmdf8 WHEN 9 THEN y.kmdf9 WHEN 10 THEN y.kmdf10 WHEN 11 THEN y.kmdf11 WHEN 12
        THEN y.kmdf12 WHEN 13 THEN y.kmdf13 ELSE 0 END), 0
FROM GL_Kmye y JOIN GL_Kmxx k ON k.kmdm = y.kmdm AND k.gsdm = y.gsdm
WHERE y.kjnd = @kjnd AND y.gsdm = @gsdm AND y.yeblx = 'B' AND k.kmmx = '1'
GROUP BY y.kmdm
INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
SELECT 'KM', kmdm, 0, SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 0,
    SUM(CASE WHEN jd = '借' THEN 0 ELSE je END)
FROM #line GROUP BY kmdm
IF @bm = '1'
BEGIN
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '0', kmdm, SUM(CASE @n WHEN 1 THEN yj1 WHEN 2 THEN yj2 WHEN 3 THEN yj3 WHEN 4 THEN yj4
            WHEN 5 THEN yj5 WHEN 6 THEN yj6 WHEN 7 THEN yj7 WHEN 8 THEN yj8 WHEN 9 THEN yj9 WHEN 10
            THEN yj10 WHEN 11 THEN yj11 WHEN 12 THEN yj12 WHEN 13 THEN yj13 ELSE 0 END), 0, SUM(CASE
            @n WHEN 1 THEN yd1 WHEN 2 THEN yd2 WHEN 3 THEN yd3 WHEN 4 THEN yd4 WHEN 5 THEN yd5 WHEN
            6 THEN yd6 WHEN 7 THEN yd7 WHEN 8 THEN yd8 WHEN 9 THEN yd9 WHEN 10 THEN yd10 WHEN 11
            THEN yd11 WHEN 12 THEN yd12 WHEN 13 THEN yd13 ELSE 0 END), 0
    FROM GL_Fzye WHERE kjnd = @kjnd AND gsdm = @gsdm AND yeblx = '0 B' GROUP BY kmdm
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '0', kmdm, 0, SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 0,
        SUM(CASE WHEN jd = '借' THEN 0 ELSE je END)
    FROM #line WHERE CHARINDEX('0', fzhs) > 0 GROUP BY kmdm
END
IF @xm = '1'
BEGIN
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '1', kmdm, SUM(CASE @n WHEN 1 THEN yj1 WHEN 2 THEN yj2 WHEN 3 THEN yj3 WHEN 4 THEN yj4
            WHEN 5 THEN yj5 WHEN 6 THEN yj6 WHEN 7 THEN yj7 WHEN 8 THEN yj8 WHEN 9 THEN yj9 WHEN 10
            THEN yj10 WHEN 11 THEN yj11 WHEN 12 THEN yj12 WHEN 13 THEN yj13 ELSE 0 END), 0, SUM(CASE
            @n WHEN 1 THEN yd1 WHEN 2 THEN yd2 WHEN 3 THEN yd3 WHEN 4 THEN yd4 WHEN 5 THEN yd5 WHEN
            6 THEN yd6 WHEN 7 THEN yd7 WHEN 8 THEN yd8 WHEN 9 THEN yd9 WHEN 10 THEN yd10 WHEN 11
            THEN yd11 WHEN 12 THEN yd12 WHEN 13 THEN yd13 ELSE 0 END), 0
    FROM GL_Fzye WHERE kjnd = @kjnd AND gsdm = @gsdm AND yeblx = '1 B' GROUP BY kmdm
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '1', kmdm, 0, SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 0,
        SUM(CASE WHEN jd = '借' THEN 0 ELSE je END)
    FROM #line WHERE CHARINDEX('1', fzhs) > 0 GROUP BY kmdm
END
IF @gr = '1'
BEGIN
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '2', kmdm, SUM(CASE @n WHEN 1 THEN yj1 WHEN 2 THEN yj2 WHEN 3 THEN yj3 WHEN 4 THEN yj4
            WHEN 5 THEN yj5 WHEN 6 THEN yj6 WHEN 7 THEN yj7 WHEN 8 THEN yj8 WHEN 9 THEN yj9 WHEN 10
            THEN yj10 WHEN 11 THEN yj11 WHEN 12 THEN yj12 WHEN 13 THEN yj13 ELSE 0 END), 0, SUM(CASE
            @n WHEN 1 THEN yd1 WHEN 2 THEN yd2 WHEN 3 THEN yd3 WHEN 4 THEN yd4 WHEN 5 THEN yd5 WHEN
            6 THEN yd6 WHEN 7 THEN yd7 WHEN 8 THEN yd8 WHEN 9 THEN yd9 WHEN 10 THEN yd10 WHEN 11
            THEN yd11 WHEN 12 THEN yd12 WHEN 13 THEN yd13 ELSE 0 END), 0
    FROM GL_Fzye WHERE kjnd = @kjnd AND gsdm = @gsdm AND yeblx = '2 B' GROUP BY kmdm
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '2', kmdm, 0, SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 0,
        SUM(CASE WHEN jd = '借' THEN 0 ELSE je END)
    FROM #line WHERE CHARINDEX('2', fzhs) > 0 AND CHARINDEX('3', fzhs) = 0 GROUP BY kmdm
END
IF @dw = '1'
BEGIN
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '3', kmdm, SUM(CASE @n WHEN 1 THEN yj1 WHEN 2 THEN yj2 WHEN 3 THEN yj3 WHEN 4 THEN yj4
            WHEN 5 THEN yj5 WHEN 6 THEN yj6 WHEN 7 THEN yj7 WHEN 8 THEN yj8 WHEN 9 THEN yj9 WHEN 10
            THEN yj10 WHEN 11 THEN yj11 WHEN 12 THEN yj12 WHEN 13 THEN yj13 ELSE 0 END), 0, SUM(CASE
            @n WHEN 1 THEN yd1 WHEN 2 THEN yd2 WHEN 3 THEN yd3 WHEN 4 THEN yd4 WHEN 5 THEN yd5 WHEN
            6 THEN yd6 WHEN 7 THEN yd7 WHEN 8 THEN yd8 WHEN 9 THEN yd9 WHEN 10 THEN yd10 WHEN 11
            THEN yd11 WHEN 12 THEN yd12 WHEN 13 THEN yd13 ELSE 0 END), 0
    FROM GL_Fzye WHERE kjnd = @kjnd AND gsdm = @gsdm AND yeblx = '3 B' GROUP BY kmdm
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT '3', kmdm, 0, SUM(CASE WHEN jd = '借' THEN je ELSE 0 END), 0,
        SUM(CASE WHEN jd = '借' THEN 0 ELSE je END)
    FROM #line WHERE CHARINDEX('3', fzhs) > 0 GROUP BY kmdm
END
IF @xj = '1'
BEGIN
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT 'X', kmdm, SUM(CASE @n WHEN 1 THEN yj1 WHEN 2 THEN yj2 WHEN 3 THEN yj3 WHEN 4 THEN yj4
            WHEN 5 THEN yj5 WHEN 6 THEN yj6 WHEN 7 THEN yj7 WHEN 8 THEN yj8 WHEN 9 THEN yj9 WHEN 10
            THEN yj10 WHEN 11 THEN yj11 WHEN 12 THEN yj12 WHEN 13 THEN yj13 ELSE 0 END), 0, SUM(CASE
            @n WHEN 1 THEN yd1 WHEN 2 THEN yd2 WHEN 3 THEN yd3 WHEN 4 THEN yd4 WHEN 5 THEN yd5 WHEN
            6 THEN yd6 WHEN 7 THEN yd7 WHEN 8 THEN yd8 WHEN 9 THEN yd9 WHEN 10 THEN yd10 WHEN 11
            THEN yd11 WHEN 12 THEN yd12 WHEN 13 THEN yd13 ELSE 0 END), 0
    FROM GL_Fzye WHERE kjnd = @kjnd AND gsdm = @gsdm AND yeblx = 'X B' GROUP BY kmdm
    INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
    SELECT 'X', l.kmdm, 0, SUM(CASE WHEN l.jd = '借' THEN d.je ELSE 0 END), 0,
        SUM(CASE WHEN l.jd = '借' THEN 0 ELSE d.je END)
    FROM #line l JOIN GL_Pzflmx d
        ON d.gsdm = @gsdm AND d.kjqj = @kjqj AND d.pzly = l.pzly AND d.pzh = l.pzh AND d.flh = l.flh
    WHERE d.mxlx = 'X'
    GROUP BY l.kmdm
END
INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
SELECT f.yeblx, f.kmdm, SUM(CASE @n WHEN 1 THEN f.yj1 WHEN 2 THEN f.yj2 WHEN 3 THEN f.yj3 WHEN 4
        THEN f.yj4 WHEN 5 THEN f.yj5 WHEN 6 THEN f.yj6 WHEN 7 THEN f.yj7 WHEN 8 THEN f.yj8 WHEN 9
        THEN f.yj9 WHEN 10 THEN f.yj10 WHEN 11 THEN f.yj11 WHEN 12 THEN f.yj12 WHEN 13 THEN f.yj13
        ELSE 0 END), 0, SUM(CASE @n WHEN 1 THEN f.yd1 WHEN 2 THEN f.yd2 WHEN 3 THEN f.yd3 WHEN 4
        THEN f.yd4 WHEN 5 THEN f.yd5 WHEN 6 THEN f.yd6 WHEN 7 THEN f.yd7 WHEN 8 THEN f.yd8 WHEN 9
        THEN f.yd9 WHEN 10 THEN f.yd10 WHEN 11 THEN f.yd11 WHEN 12 THEN f.yd12 WHEN 13 THEN f.yd13
        ELSE 0 END), 0
FROM GL_Fzye f
WHERE f.kjnd = @kjnd AND f.gsdm = @gsdm AND LEFT(f.yeblx, 1) IN (@f1, @f2, @f3, @f4)
  AND LEFT(f.yeblx, 1) NOT IN ('0', '1', '2', '3', 'X', ' ') AND SUBSTRING(f.yeblx, 3, 1) = 'B'
GROUP BY f.yeblx, f.kmdm
INSERT INTO GL_Qmdz_tmp (zzlx, kmdm, kmjf, pzjf, kmdf, pzdf)
SELECT d.mxlx + ' B', l.kmdm, 0, SUM(CASE WHEN l.jd = '借' THEN d.je ELSE 0 END), 0,
    SUM(CASE WHEN l.jd = '借' THEN 0 ELSE d.je END)
FROM #line l JOIN GL_Pzflmx d
    ON d.gsdm = @gsdm AND d.kjqj = @kjqj AND d.pzly = l.pzly AND d.pzh = l.pzh AND d.flh = l.flh
WHERE d.mxlx IN (@f1, @f2, @f3, @f4) AND d.mxlx NOT IN ('0', '1', '2', '3', 'X', ' ')
GROUP BY d.mxlx, l.kmdm
SELECT zzlx, kmdm, kmjf = ROUND(SUM(kmjf), 4), pzjf = ROUND(SUM(pzjf), 4),
    kmdf = ROUND(SUM(kmdf), 4), pzdf = ROUND(SUM(pzdf), 4)
FROM GL_Qmdz_tmp
GROUP BY zzlx, kmdm
HAVING ROUND(SUM(kmjf), 4) <> ROUND(SUM(pzjf), 4) OR ROUND(SUM(kmdf), 4) <> ROUND(SUM(pzdf), 4)
ORDER BY zzlx, kmdm
/* GLSP_QMDZ END*/
GO

/* GLSP_XJLLTJ BEGIN*/
CREATE PROCEDURE GLSP_XJLLTJ @gsdm varchar(12), @kjqj_min char(6), @kjqj_max char(6),
    @date_min char(8), @date_max char(8), @state int
AS
-- Cash-flow statistics: the cash-flow details of the voucher lines on accounts with cash-flow
-- accounting, per item, over a period range and a date range. state 0 counts vouchers of state
-- 0 to 2, 1 the posted ones, 2 every voucher.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT x.xjdm, x.xjmc, x.xjlx,
    lr = ROUND(SUM(CASE WHEN n.jdbz = '借' THEN d.je ELSE 0 END), 4),
    lc = ROUND(SUM(CASE WHEN n.jdbz = '借' THEN 0 ELSE d.je END), 4),
    je = ROUND(SUM(CASE WHEN n.jdbz = '借' THEN d.je ELSE -d.je END), 4)
INTO #tj
FROM GL_Pzflmx d
    JOIN GL_Pznr n ON n.gsdm = d.gsdm AND n.kjqj = d.kjqj AND n.pzly = d.pzly AND n.pzh = d.pzh
        AND n.flh = d.flh
    JOIN GL_Pzml m ON m.gsdm = d.gsdm AND m.kjqj = d.kjqj AND m.pzly = d.pzly AND m.pzh = d.pzh
    JOIN GL_Kmxx k ON k.kmdm = n.kmdm AND k.gsdm = n.gsdm
    JOIN GL_Xjllxm x ON x.xjdm = d.fzdm AND x.gsdm = d.gsdm
WHERE d.gsdm = @gsdm AND d.mxlx = 'X' AND CHARINDEX('X', k.fzhs) > 0
  AND d.kjqj BETWEEN @kjqj_min AND @kjqj_max AND m.pzrq BETWEEN @date_min AND @date_max
  AND ((@state = 0 AND m.zt BETWEEN 0 AND 2) OR (@state = 1 AND m.zt = 3) OR @state = 2)
GROUP BY x.xjdm, x.xjmc, x.xjlx
SELECT xjdm, xjmc, xjlx, lr, lc, je FROM #tj ORDER BY xjdm
/* GLSP_XJLLTJ END*/
GO

/* PUBSP_DELZY BEGIN*/
CREATE PROCEDURE PUBSP_DELZY @gsdm varchar(12), @zydm char(6)
AS
-- Deletes a staff member.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delzydm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @zydm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE PubZyxx WHERE zydm = @zydm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELZY END*/
GO

/* PUBSP_DELXM BEGIN*/
CREATE PROCEDURE PUBSP_DELXM @gsdm varchar(12), @xmdm char(12)
AS
-- Deletes a project.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delxmdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @xmdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE GL_Xmzl WHERE xmdm = @xmdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELXM END*/
GO

/* PUBSP_DELXJLLXM BEGIN*/
CREATE PROCEDURE PUBSP_DELXJLLXM @gsdm varchar(12), @xjdm char(12)
AS
-- Deletes a cash-flow item.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delxjdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @xjdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE GL_Xjllxm WHERE xjdm = @xjdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELXJLLXM END*/
GO

/* PUBSP_DELWB BEGIN*/
CREATE PROCEDURE PUBSP_DELWB @gsdm varchar(12), @wbdm char(4)
AS
-- Deletes a currency of every year.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delwbdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @wbdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE PubBizh WHERE wbdm = @wbdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELWB END*/
GO

/* PUBSP_DELPZLX BEGIN*/
CREATE PROCEDURE PUBSP_DELPZLX @gsdm varchar(12), @pzlxdm char(4)
AS
-- Deletes a voucher type.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delpzlxdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @pzlxdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE GL_Pzlx WHERE pzlxdm = @pzlxdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELPZLX END*/
GO

/* PUBSP_DELKM BEGIN*/
CREATE PROCEDURE PUBSP_DELKM @gsdm varchar(12), @kmdm char(16)
AS
-- Deletes an account with its pre-posted balances.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delkmdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @kmdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE GL_Kmxx WHERE kmdm = @kmdm AND gsdm = @gsdm
    DELETE GL_Kmyek WHERE kmdm = @kmdm AND gsdm = @gsdm
    DELETE GL_Fzyek WHERE kmdm = @kmdm AND gsdm = @gsdm
    -- An account left without sub-accounts becomes a detail account.
    UPDATE GL_Kmxx SET kmmx = '1'
    WHERE kmmx = '0' AND gsdm = @gsdm
      AND kmdm NOT IN (SELECT k1.kmdm FROM GL_Kmxx k1, GL_Kmxx k2
                       WHERE k1.gsdm = @gsdm AND k2.gsdm = @gsdm
                         AND RTRIM(k2.kmdm) LIKE RTRIM(k1.kmdm) + '_%')
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELKM END*/
GO

/* PUBSP_DELFZSM BEGIN*/
CREATE PROCEDURE PUBSP_DELFZSM @gsdm varchar(12), @fzxdm char(2)
AS
-- Deletes an auxiliary description item.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delfzxdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @fzxdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE GL_Fzsmx WHERE fzxdm = @fzxdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELFZSM END*/
GO

/* PUBSP_DELFZ BEGIN*/
CREATE PROCEDURE PUBSP_DELFZ @gsdm varchar(12), @lbdm char(1), @fzdm char(12)
AS
-- Deletes an auxiliary item of a kind.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delfzdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @lbdm, @fzdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE GL_Fzxzl WHERE lbdm = @lbdm AND fzdm = @fzdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELFZ END*/
GO

/* PUBSP_DELDW BEGIN*/
CREATE PROCEDURE PUBSP_DELDW @gsdm varchar(12), @dwdm char(20)
AS
-- Deletes a business partner.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_deldwdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @dwdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE PubKszl WHERE dwdm = @dwdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELDW END*/
GO

/* PUBSP_DELCZY BEGIN*/
CREATE PROCEDURE PUBSP_DELCZY @gsdm varchar(12), @czyid int
AS
-- Deletes an operator (by id only).
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delczyid', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @czyid, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE GL_Czy WHERE ID = @czyid
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELCZY END*/
GO

/* PUBSP_DELBM BEGIN*/
CREATE PROCEDURE PUBSP_DELBM @gsdm varchar(12), @bmdm char(12)
AS
-- Deletes a department.
-- Each module's usage check that exists in the database is asked in turn; the first that
-- names a table still using the code stops the deletion.
SET NOCOUNT ON
DECLARE @result char(30), @check char(30), @proc varchar(30), @prefixes varchar(120), @i int
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = '', @prefixes =
        'glsp,scsp,smsp,gysp,gzsp,gdsp,zjsp,sksp,fksp,cnsp,cxsp,yssp,f1sp,f2sp,f3sp,f4sp,f5sp,f6sp,f7sp,f8sp,f9sp',
        @i = 1
WHILE @i < DATALENGTH(@prefixes) AND @result = ''
BEGIN
    SELECT @proc = SUBSTRING(@prefixes, @i, 4) + '_delbmdm', @check = ''
    IF EXISTS (SELECT * FROM sysobjects WHERE name = @proc AND type = 'P')
    BEGIN
        EXEC @proc @gsdm, @bmdm, @check OUTPUT
        SELECT @result = ISNULL(@check, '')
    END
    SELECT @i = @i + 5
END
IF @result = ''
BEGIN
    DELETE PubBmxx WHERE bmdm = @bmdm AND gsdm = @gsdm
END
SELECT checkresult = RTRIM(@result)
/* PUBSP_DELBM END*/
GO

/* GLSP_DELKMDM BEGIN*/
CREATE PROCEDURE GLSP_DELKMDM @gsdm varchar(12), @kmdm char(16), @result char(30) OUTPUT
AS
-- The general ledger's check of an account code; balance rows of the account that are zero
-- throughout are deleted first. Leaves result as it is when no table of the general ledger uses
-- the code, else names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pznr WHERE gsdm = @gsdm AND kmdm = @kmdm)
    SELECT @result = 'gl_pznr'
IF @result = ''
    DELETE GL_Kmye WHERE gsdm = @gsdm AND kmdm = @kmdm AND ROUND(kmncj, 8) = 0 AND ROUND(kmncd, 8) =
            0 AND ROUND(kmjf1, 8) = 0 AND ROUND(kmjf2, 8) = 0 AND ROUND(kmjf3, 8) = 0 AND
            ROUND(kmjf4, 8) = 0 AND ROUND(kmjf5, 8) = 0 AND ROUND(kmjf6, 8) = 0 AND ROUND(kmjf7, 8)
            = 0 AND ROUND(kmjf8, 8) = 0 AND ROUND(kmjf9, 8) = 0 AND ROUND(kmjf10, 8) = 0 AND
            ROUND(kmjf11, 8) = 0 AND ROUND(kmjf12, 8) = 0 AND ROUND(kmjf13, 8) = 0 AND ROUND(kmdf1,
            8) = 0 AND ROUND(kmdf2, 8) = 0 AND ROUND(kmdf3, 8) = 0 AND ROUND(kmdf4, 8) = 0 AND
            ROUND(kmdf5, 8) = 0 AND ROUND(kmdf6, 8) = 0 AND ROUND(kmdf7, 8) = 0 AND ROUND(kmdf8, 8)
            = 0 AND ROUND(kmdf9, 8) = 0 AND ROUND(kmdf10, 8) = 0 AND ROUND(kmdf11, 8) = 0 AND
            ROUND(kmdf12, 8) = 0 AND ROUND(kmdf13, 8) = 0
IF @result = '' AND EXISTS (SELECT * FROM GL_Kmye WHERE gsdm = @gsdm AND kmdm = @kmdm)
    SELECT @result = 'gl_kmye'
IF @result = ''
    DELETE GL_Fzye WHERE gsdm = @gsdm AND kmdm = @kmdm AND ROUND(ncj, 8) = 0 AND ROUND(ncd, 8) = 0
            AND ROUND(yj1, 8) = 0 AND ROUND(yj2, 8) = 0 AND ROUND(yj3, 8) = 0 AND ROUND(yj4, 8) = 0
            AND ROUND(yj5, 8) = 0 AND ROUND(yj6, 8) = 0 AND ROUND(yj7, 8) = 0 AND ROUND(yj8, 8) = 0
            AND ROUND(yj9, 8) = 0 AND ROUND(yj10, 8) = 0 AND ROUND(yj11, 8) = 0 AND ROUND(yj12, 8) =
            0 AND ROUND(yj13, 8) = 0 AND ROUND(yd1, 8) = 0 AND ROUND(yd2, 8) = 0 AND ROUND(yd3, 8) =
            0 AND ROUND(yd4, 8) = 0 AND ROUND(yd5, 8) = 0 AND ROUND(yd6, 8) = 0 AND ROUND(yd7, 8) =
            0 AND ROUND(yd8, 8) = 0 AND ROUND(yd9, 8) = 0 AND ROUND(yd10, 8) = 0 AND ROUND(yd11, 8)
            = 0 AND ROUND(yd12, 8) = 0 AND ROUND(yd13, 8) = 0
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzye WHERE gsdm = @gsdm AND kmdm = @kmdm)
    SELECT @result = 'gl_fzye'
IF @result = '' AND EXISTS (SELECT * FROM GL_Kmys WHERE kmdm = @kmdm)
    SELECT @result = 'gl_kmys'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzys WHERE kmdm = @kmdm)
    SELECT @result = 'gl_fzys'
IF @result = '' AND EXISTS (SELECT * FROM GL_Xmkm WHERE kmdm = @kmdm)
    SELECT @result = 'gl_xmkm'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlkm WHERE kmdm = @kmdm)
    SELECT @result = 'gl_wlkm'
IF @result = '' AND EXISTS (SELECT * FROM GL_Ffkmgx WHERE kmdm = @kmdm OR ffdykmdm = @kmdm)
    SELECT @result = 'gl_ffkmgx'
IF @result = '' AND EXISTS (SELECT * FROM GL_Kmznr WHERE kmdm = @kmdm)
    SELECT @result = 'gl_kmznr'
IF @result = '' AND EXISTS (SELECT * FROM GL_Yhrjz WHERE kmdm = @kmdm)
    SELECT @result = 'gl_yhrjz'
IF @result = '' AND EXISTS (SELECT * FROM GL_Dlzgsnr WHERE kmdm = @kmdm)
    SELECT @result = 'GL_Dlzgsnr'
IF @result = '' AND EXISTS (SELECT * FROM GL_Yhdzd WHERE kmdm = @kmdm)
    SELECT @result = 'GL_Yhdzd'
IF @result = '' AND EXISTS (SELECT * FROM GL_Yhzh WHERE zh = @kmdm)
    SELECT @result = 'GL_Yhzh'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlyw WHERE gsdm = @gsdm AND kmdm = @kmdm)
    SELECT @result = 'GL_Wlyw'
IF @result = '' AND EXISTS (SELECT * FROM GL_Zdfl WHERE kmdm = @kmdm)
    SELECT @result = 'GL_Zdfl'
/* GLSP_DELKMDM END*/
GO

/* GLSP_DELBMDM BEGIN*/
CREATE PROCEDURE GLSP_DELBMDM @gsdm varchar(12), @bmdm char(12), @result char(30) OUTPUT
AS
-- The general ledger's check of a department code. Leaves result as it is when no table of the
-- general ledger uses the code, else names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pznr WHERE gsdm = @gsdm AND bmdm = @bmdm)
    SELECT @result = 'gl_pznr'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzye WHERE gsdm = @gsdm AND fzdm1 = @bmdm AND
        CHARINDEX('0', yeblx) > 0)
    SELECT @result = 'gl_fzye'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzys WHERE fzdm = @bmdm AND CHARINDEX('0', ysblx) > 0)
    SELECT @result = 'gl_fzys'
IF @result = '' AND EXISTS (SELECT * FROM GL_Zdfl WHERE bmdm = @bmdm)
    SELECT @result = 'GL_Zdfl'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlyw WHERE gsdm = @gsdm AND bmdm = @bmdm)
    SELECT @result = 'GL_Wlyw'
/* GLSP_DELBMDM END*/
GO

/* GLSP_DELXMDM BEGIN*/
CREATE PROCEDURE GLSP_DELXMDM @gsdm varchar(12), @xmdm char(12), @result char(30) OUTPUT
AS
-- The general ledger's check of a project code. Leaves result as it is when no table of the
-- general ledger uses the code, else names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pznr WHERE gsdm = @gsdm AND xmdm = @xmdm)
    SELECT @result = 'gl_pznr'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzye WHERE gsdm = @gsdm AND ((fzdm1 = @xmdm AND
        LEFT(yeblx, 1) = '1') OR (fzdm2 = @xmdm AND SUBSTRING(yeblx, 2, 1) = '1')))
    SELECT @result = 'gl_fzye'
IF @result = '' AND EXISTS (SELECT * FROM GL_Xmkm WHERE xmdm = @xmdm)
    SELECT @result = 'gl_xmkm'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzys WHERE fzdm = @xmdm AND ysblx = '1')
    SELECT @result = 'gl_fzys'
IF @result = '' AND EXISTS (SELECT * FROM GL_Zdfl WHERE xmdm = @xmdm)
    SELECT @result = 'GL_Zdfl'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlyw WHERE gsdm = @gsdm AND xmdm = @xmdm)
    SELECT @result = 'GL_Wlyw'
/* GLSP_DELXMDM END*/
GO

/* GLSP_DELDWDM BEGIN*/
CREATE PROCEDURE GLSP_DELDWDM @gsdm varchar(12), @dwdm char(20), @result char(30) OUTPUT
AS
-- The general ledger's check of a business partner's code. Leaves result as it is when no table
-- of the general ledger uses the code, else names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pznr WHERE gsdm = @gsdm AND wldm = @dwdm AND kmdm IN
        (SELECT kmdm FROM GL_Kmxx WHERE CHARINDEX('3', fzhs) > 0))
    SELECT @result = 'gl_pznr'
IF @result = '' AND EXISTS (SELECT * FROM GL_Zdfl WHERE wldm = @dwdm)
    SELECT @result = 'GL_Zdfl'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzye WHERE gsdm = @gsdm AND ((fzdm1 = @dwdm AND
        LEFT(yeblx, 1) = '3') OR (fzdm2 = @dwdm AND SUBSTRING(yeblx, 2, 1) = '3')))
    SELECT @result = 'gl_fzye'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlkm WHERE wllx = '3' AND wldm = @dwdm)
    SELECT @result = 'gl_wlkm'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlyw WHERE gsdm = @gsdm AND wldm = @dwdm AND kmdm IN
        (SELECT kmdm FROM GL_Kmxx WHERE CHARINDEX('3', fzhs) > 0))
    SELECT @result = 'GL_Wlyw'
/* GLSP_DELDWDM END*/
GO

/* GLSP_DELWBDM BEGIN*/
CREATE PROCEDURE GLSP_DELWBDM @gsdm varchar(12), @wbdm char(4), @result char(30) OUTPUT
AS
-- The general ledger's check of a currency code. Leaves result as it is when no table of the
-- general ledger uses the code, else names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pznr WHERE gsdm = @gsdm AND wbdm = @wbdm)
    SELECT @result = 'gl_pznr'
IF @result = '' AND EXISTS (SELECT * FROM GL_Kmxx WHERE gsdm = @gsdm AND kmbz = @wbdm)
    SELECT @result = 'gl_kmxx'
IF @result = '' AND EXISTS (SELECT * FROM GL_Kmye WHERE gsdm = @gsdm AND wbdm = @wbdm)
    SELECT @result = 'gl_kmye'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzye WHERE gsdm = @gsdm AND wbdm = @wbdm)
    SELECT @result = 'gl_fzye'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlyw WHERE gsdm = @gsdm AND wbdm = @wbdm)
    SELECT @result = 'gl_wlyw'
/* GLSP_DELWBDM END*/
GO

/* GLSP_DELPZLXDM BEGIN*/
CREATE PROCEDURE GLSP_DELPZLXDM @gsdm varchar(12), @pzlxdm char(4), @result char(30) OUTPUT
AS
-- The general ledger's check of a voucher type: a voucher number that begins with the type's
-- code uses it. Leaves result as it is when no table of the general ledger uses the code, else
-- names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pzml WHERE gsdm = @gsdm AND pzh LIKE RTRIM(@pzlxdm) +
        '%')
    SELECT @result = 'gl_pzml'
IF @result = '' AND EXISTS (SELECT * FROM GL_Zdfl WHERE pzlx = @pzlxdm)
    SELECT @result = 'GL_Zdfl'
/* GLSP_DELPZLXDM END*/
GO

/* GLSP_DELZYDM BEGIN*/
CREATE PROCEDURE GLSP_DELZYDM @gsdm varchar(12), @zydm char(6), @result char(30) OUTPUT
AS
-- The general ledger's check of a staff code. Leaves result as it is when no table of the
-- general ledger uses the code, else names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pznr WHERE gsdm = @gsdm AND wldm = @zydm AND kmdm IN
        (SELECT kmdm FROM GL_Kmxx WHERE CHARINDEX('2', fzhs) > 0))
    SELECT @result = 'gl_pznr'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzye WHERE gsdm = @gsdm AND ((fzdm1 = @zydm AND
        LEFT(yeblx, 1) = '2') OR (fzdm2 = @zydm AND SUBSTRING(yeblx, 2, 1) = '2')))
    SELECT @result = 'gl_fzye'
IF @result = '' AND EXISTS (SELECT * FROM GL_Wlyw WHERE gsdm = @gsdm AND wldm = @zydm AND kmdm IN
        (SELECT kmdm FROM GL_Kmxx WHERE CHARINDEX('2', fzhs) > 0))
    SELECT @result = 'GL_Wlyw'
/* GLSP_DELZYDM END*/
GO

/* GLSP_DELFZDM BEGIN*/
CREATE PROCEDURE GLSP_DELFZDM @gsdm varchar(12), @lbdm char(1), @fzdm char(12), @result char(30)
        OUTPUT
AS
-- The general ledger's check of an auxiliary item of a kind. Leaves result as it is when no
-- table of the general ledger uses the code, else names the first that does.
SET NOCOUNT ON
IF @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ISNULL(@result, '')
IF @result = '' AND EXISTS (SELECT * FROM GL_Pzflmx WHERE gsdm = @gsdm AND mxlx = @lbdm AND fzdm =
        @fzdm)
    SELECT @result = 'gl_pzflmx'
IF @result = '' AND EXISTS (SELECT * FROM GL_Fzye WHERE gsdm = @gsdm AND ((fzdm1 = @fzdm AND
        LEFT(yeblx, 1) = @lbdm) OR (fzdm2 = @fzdm AND SUBSTRING(yeblx, 2, 1) = @lbdm)))
    SELECT @result = 'gl_fzye'
/* GLSP_DELFZDM END*/
GO

/* updateXGZT_PZML BEGIN*/
CREATE TRIGGER updateXGZT_PZML ON GL_Pzml FOR INSERT, UPDATE, DELETE
AS
-- A voucher written as void marks its period changed since the last pre-posting or posting.
UPDATE PubKjqj SET xgzt = '1'
WHERE kjnd + RIGHT('0' + CONVERT(varchar(2), kjqjxh), 2) IN (SELECT kjqj FROM inserted WHERE zt = 0)
/* updateXGZT_PZML END*/
GO

/* updateXGZT_PZNR BEGIN*/
CREATE TRIGGER updateXGZT_PZNR ON GL_Pznr FOR INSERT, UPDATE, DELETE
AS
-- Any change marks the periods of the rows it removed and of the rows it wrote changed.
UPDATE PubKjqj SET xgzt = '1'
WHERE kjnd + RIGHT('0' + CONVERT(varchar(2), kjqjxh), 2) IN (SELECT kjqj FROM deleted)
   OR kjnd + RIGHT('0' + CONVERT(varchar(2), kjqjxh), 2) IN (SELECT kjqj FROM inserted)
/* updateXGZT_PZNR END*/
GO

/* updateXGZT_PZFLMX BEGIN*/
CREATE TRIGGER updateXGZT_PZFLMX ON GL_Pzflmx FOR INSERT, UPDATE, DELETE
AS
-- Any change marks the periods of the rows it removed and of the rows it wrote changed.
UPDATE PubKjqj SET xgzt = '1'
WHERE kjnd + RIGHT('0' + CONVERT(varchar(2), kjqjxh), 2) IN (SELECT kjqj FROM deleted)
   OR kjnd + RIGHT('0' + CONVERT(varchar(2), kjqjxh), 2) IN (SELECT kjqj FROM inserted)
/* updateXGZT_PZFLMX END*/
GO
