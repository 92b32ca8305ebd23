-- The procedures of the funds module, one block each (the creation runs them block by block;
-- isql runs the file as it is). Parameters of a user type are declared by its base type.

/* ZJSP_lxjs BEGIN*/
CREATE PROCEDURE ZJSP_lxjs @wjzdate char(8), @ksdate char(8), @jsdate char(8), @czyname char(8), @czyid int, @gsdm char(8), @kjqj char(6), @hllx char(1), @djhtemp char(15), @zhdmtemp char(30), @dwdmtemp char(8), @rmb char(8), @xsws int AS
-- The interest product of the account over the days, at the yearly rate of its rate table in
-- force at the end date, over 360 days.
DECLARE @js float, @nll float, @llid int
SELECT @js = ISNULL(SUM(js), 0) FROM ZJ_Zhjs WHERE zhdm = @zhdmtemp AND jzrq > @ksdate AND jzrq <= @jsdate
SELECT @llid = LlID FROM ZJ_Zhdy WHERE zhdm = @zhdmtemp AND DWdm = @dwdmtemp
SELECT @nll = nll FROM ZJ_Llszzb WHERE LlID = @llid
    AND LltzRQ = (SELECT MAX(LltzRQ) FROM ZJ_Llszzb WHERE LlID = @llid AND LltzRQ <= @jsdate)
INSERT INTO ZJ_Jzlx (Djbh, YWDjbh, Djlx, rqfrom, rqto, jxrq, sxAcc, fxAcc, LlID, Hl, je, bwbje, Zy,
                     zdID, zdr, js, zhdm)
VALUES (@djhtemp, @djhtemp, '0', @ksdate, @jsdate, @jsdate, @zhdmtemp, '', CONVERT(char(10), ISNULL(@llid, -1)), 1,
        ROUND(@js * ISNULL(@nll, 0) / 36000, @xsws), ROUND(@js * ISNULL(@nll, 0) / 36000, @xsws), '利息',
        @czyid, @czyname, @js, @zhdmtemp)
/* ZJSP_lxjs END*/
GO

/* ZJSP_WriteJZBJ BEGIN*/
CREATE PROCEDURE ZJSP_WriteJZBJ @nowdate char(8), @czyname char(30), @czyid int, @stzhdm char(30), @jzjg char(8) AS
IF @jzjg = 'error' RETURN
UPDATE ZJ_Savekb SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
UPDATE ZJ_Qkb SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
UPDATE ZJ_Dkb SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND dkrq <= @nowdate
UPDATE ZJ_Hkb SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
UPDATE ZJ_Jsb SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
UPDATE ZJ_Nbcj SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
UPDATE ZJ_Cjhk SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND hkrq <= @nowdate
UPDATE ZJ_Jzlx SET jzrID = @czyid, jzr = @czyname WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND jxrq <= @nowdate
/* ZJSP_WriteJZBJ END*/
GO

/* ZJSP_WBHL BEGIN*/
CREATE PROCEDURE ZJSP_WBHL @hllx char(1), @gsdm char(8), @dateconst char(8), @rmb char(8), @zhbz char(8), @wbhl float OUTPUT, @wbzsfs char(1) OUTPUT AS
-- The home currency is 1; another currency's rate is the one of the date, or of the period's
-- first day when rates are kept by period.
SELECT @wbhl = 1, @wbzsfs = '0'
IF @zhbz = @rmb RETURN
SELECT @wbhl = hl FROM PubHlb WHERE wbdm = @zhbz
    AND hlrq = (SELECT MAX(hlrq) FROM PubHlb WHERE wbdm = @zhbz
                AND hlrq <= CASE WHEN @hllx = '0' THEN LEFT(@dateconst, 6) + '01' ELSE @dateconst END)
SELECT @wbhl = ISNULL(@wbhl, 1)
/* ZJSP_WBHL END*/
GO

/* ZJSP_JXKK BEGIN*/
CREATE PROCEDURE ZJSP_JXKK @wjzdate char(8), @nowdate char(8), @czyname char(20), @czyid int, @xsws smallint, @gsdm char(8), @kjqj char(6), @hllx char(1), @rmb char(8), @stzhdm char(30), @stdjh char(15), @llid smallint, @dateconst char(8), @jshj float, @wbzsfs char(1), @zhdm char(30), @xjzh char(30), @xtzh char(30), @yefx char(2), @djlxh char(2), @hkdjlxh char(2), @wbhl float, @jxrid int, @zhlx char(2), @idjh int OUTPUT, @djh char(15) OUTPUT, @sdjh char(15) OUTPUT, @hkdjh char(15) OUTPUT, @txgz char(30) AS
-- The interest of the account up to the date becomes an interest document of the next number.
SELECT @idjh = ISNULL(MAX(CONVERT(int, RIGHT(RTRIM(ywbh), 6))), 0) + 1 FROM zj_Maxywbh WHERE kjnd = LEFT(@dateconst, 4)
SELECT @djh = LEFT(@dateconst, 4) + RIGHT('00000' + CONVERT(varchar(6), @idjh), 6), @sdjh = '', @hkdjh = ''
INSERT INTO zj_Maxywbh (kjnd, ywbh) VALUES (LEFT(@dateconst, 4), @djh)
INSERT INTO ZJ_Jzlx (Djbh, YWDjbh, Djlx, rqfrom, rqto, jxrq, sxAcc, fxAcc, LlID, JXRLXId, Hl, je, bwbje, Zy,
                     zdID, zdr, js, zhdm)
VALUES (@djh, @stdjh, '0', @wjzdate, @dateconst, @dateconst, @zhdm, @xtzh, CONVERT(char(10), @llid), @jxrid, @wbhl,
        ROUND(@jshj / 36000, @xsws), ROUND(@jshj * @wbhl / 36000, @xsws), '结息', @czyid, @czyname, @jshj, @zhdm)
/* ZJSP_JXKK END*/
GO

/* ZJSP_JZ BEGIN*/
CREATE PROCEDURE ZJSP_JZ @wjzdate char(8), @nowdate char(8), @czyname char(20), @czyid int, @xsws smallint, @gsdm char(8), @kjqj char(6), @hllx char(1), @rmb char(8), @stzhdm char(30), @stdjh char(15) AS
-- Every audited, unposted document up to the date moves its accounts, then the documents
-- are marked posted.
DECLARE @sk char(30), @fk char(30), @rq char(8), @je float
DECLARE docs CURSOR LOCAL FOR
    SELECT zhdm, '', ywrq, je FROM ZJ_Savekb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT '', zhdm, ywrq, je FROM ZJ_Qkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT zhdm, '', dkrq, je FROM ZJ_Dkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND dkrq <= @nowdate
    UNION ALL SELECT '', zhdm, ywrq, je FROM ZJ_Hkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, ywrq, je FROM ZJ_Jsb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, ywrq, je FROM ZJ_Nbcj WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, hkrq, je FROM ZJ_Cjhk WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND hkrq <= @nowdate
OPEN docs
FETCH NEXT FROM docs INTO @sk, @fk, @rq, @je
WHILE @@FETCH_STATUS = 0
BEGIN
    IF @stzhdm = '' OR @sk = @stzhdm OR @fk = @stzhdm
        EXEC ZJSP_Cal @sk, @fk, @rq, @je
    FETCH NEXT FROM docs INTO @sk, @fk, @rq, @je
END
CLOSE docs
DEALLOCATE docs
EXEC ZJSP_WriteJZBJ @nowdate, @czyname, @czyid, @stzhdm, 'ok'
/* ZJSP_JZ END*/
GO

/* ZJSP_Cal BEGIN*/
CREATE PROCEDURE ZJSP_Cal @skzhdm char(30), @fkzhdm char(30), @dateconst char(8), @je float AS
-- The receiving account gains the amount and the paying one loses it from that date on; a
-- date's first row carries the balance and the interest product from the account's last date.
DECLARE @acc char(30), @sign float, @last char(8), @ye float, @js float
SELECT @acc = @skzhdm, @sign = 1
WHILE @acc IS NOT NULL
BEGIN
    IF RTRIM(@acc) <> '' AND NOT EXISTS (SELECT * FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq = @dateconst)
    BEGIN
        SELECT @last = MAX(jzrq) FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq < @dateconst
        SELECT @ye = ISNULL(ye, 0), @js = ISNULL(js, 0) FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq = @last
        INSERT INTO ZJ_Zhjs (zhdm, jzrq, ye, bwbye, js, jxrjs)
        VALUES (@acc, @dateconst, ISNULL(@ye, 0), ISNULL(@ye, 0),
                ISNULL(@js, 0) + ISNULL(@ye, 0) * DATEDIFF(day, ISNULL(@last, @dateconst), @dateconst), 0)
    END
    UPDATE ZJ_Zhjs SET ye = ISNULL(ye, 0) + @sign * @je, bwbye = ISNULL(bwbye, 0) + @sign * @je
    WHERE zhdm = @acc AND jzrq >= @dateconst
    IF @sign = 1 SELECT @acc = @fkzhdm, @sign = -1 ELSE SELECT @acc = NULL
END
/* ZJSP_Cal END*/
GO

/* ZJSP_YEMXB BEGIN*/
CREATE PROCEDURE ZJSP_YEMXB @cxrq char(8) = '', @gsdm char(12) = '', @kjnd char(4) = '', @kjqj char(6) = '', @hllx char(1) = '0', @bwbdm char(4) = 'RMB', @bwbmc char(8) = '人民币', @xsws smallint = 2 AS
-- The balances of the accounts at the date, with a subtotal per reporting category.
DELETE ZJT_YEHZB
INSERT INTO ZJT_YEHZB (lb, dm, mc, dwdm, bz, ye, bwbye, js)
SELECT '1', d.zhdm, d.zhmc, d.DWdm, d.ZHBZ, ISNULL(j.ye, 0), ISNULL(j.bwbye, 0), ISNULL(j.js, 0)
FROM ZJ_Zhdy d LEFT JOIN ZJ_Zhjs j ON j.zhdm = d.zhdm
    AND j.jzrq = (SELECT MAX(jzrq) FROM ZJ_Zhjs k WHERE k.zhdm = d.zhdm AND k.jzrq <= @cxrq)
INSERT INTO ZJT_YEHZB (lb, dm, mc, dwdm, bz, ye, bwbye, js)
SELECT '2', x.xmdm, MAX(x.xmmc), '', @bwbdm, SUM(t.ye), SUM(t.bwbye), SUM(t.js)
FROM ZJ_Xmdlzb x, ZJ_Xmzhkm m, ZJT_YEHZB t
WHERE m.lxmxid = x.lxmxid AND t.lb = '1' AND t.dm = m.dm
GROUP BY x.xmdm
SELECT lb, dm, mc, dwdm, bz, ROUND(ye, @xsws) ye, ROUND(bwbye, @xsws) bwbye, js FROM ZJT_YEHZB ORDER BY lb, dm
/* ZJSP_YEMXB END*/
GO

/* ZJSP_ZHLXMXB BEGIN*/
CREATE PROCEDURE ZJSP_ZHLXMXB @Qsrq char(8) = '', @Jsrq char(8) = '', @Zhdm char(30) = '', @Gsdm char(12) = '', @xsws smallint = 2 AS
-- The interest documents of the account between the two dates.
SELECT Djbh, rqfrom, rqto, jxrq, js, ROUND(je, @xsws) je, Zy FROM ZJ_Jzlx
WHERE (sxAcc = @Zhdm OR fxAcc = @Zhdm) AND jxrq BETWEEN @Qsrq AND @Jsrq ORDER BY jxrq, Djbh
/* ZJSP_ZHLXMXB END*/
GO

/* ZJSP_ZFGJJMxb BEGIN*/
CREATE PROCEDURE ZJSP_ZFGJJMxb @nowdate char(4), @dwdm char(8) AS
-- The housing-fund deposits and withdrawals of the year, per account of the unit ('_' all).
SELECT d.DWdm, s.zhdm, s.ywrq, s.je, 0 qk FROM ZJ_Savekb s, ZJ_Zhdy d
WHERE d.zhdm = s.zhdm AND LEFT(s.ywrq, 4) = @nowdate AND (@dwdm = '_' OR d.DWdm = @dwdm) AND s.djzt = '0'
UNION ALL
SELECT d.DWdm, q.zhdm, q.ywrq, 0, q.je FROM ZJ_Qkb q, ZJ_Zhdy d
WHERE d.zhdm = q.zhdm AND LEFT(q.ywrq, 4) = @nowdate AND (@dwdm = '_' OR d.DWdm = @dwdm) AND q.djzt = '0'
ORDER BY 1, 2, 3
/* ZJSP_ZFGJJMxb END*/
GO

/* ZJSP_JJFKD BEGIN*/
CREATE PROCEDURE ZJSP_JJFKD @qkywbh char(40), @bmbmfa char(20) AS
-- The withdrawal document with its account and unit, as the fund payment form prints it.
SELECT q.qkywbh, q.ywrq, q.zhdm, d.zhmc, w.DWmc, q.je, q.Zy, q.zxjbrmc FROM ZJ_Qkb q
LEFT JOIN ZJ_Zhdy d ON d.zhdm = q.zhdm LEFT JOIN ZJ_Dwdy w ON w.DWdm = d.DWdm
WHERE q.qkywbh = @qkywbh
/* ZJSP_JJFKD END*/
GO

/* ZJSP_ZFGJJHzb BEGIN*/
CREATE PROCEDURE ZJSP_ZFGJJHzb @kjnd char(4), @dwdm char(8) AS
-- The housing fund of the year summed per unit ('_' all).
SELECT d.DWdm, SUM(s.je) ck FROM ZJ_Savekb s, ZJ_Zhdy d
WHERE d.zhdm = s.zhdm AND LEFT(s.ywrq, 4) = @kjnd AND (@dwdm = '_' OR d.DWdm = @dwdm) AND s.djzt = '0'
GROUP BY d.DWdm ORDER BY d.DWdm
/* ZJSP_ZFGJJHzb END*/
GO

/* ZJSP_JJJZ BEGIN*/
CREATE PROCEDURE ZJSP_JJJZ @wjzdate char(8), @nowdate char(8), @czyname char(20), @czyid int, @xsws smallint, @gsdm char(8), @kjqj char(6), @hllx char(1), @rmb char(8), @stzhdm char(30), @stdjh char(15) AS
-- Every audited, unposted document up to the date moves its accounts, then the documents
-- are marked posted.
DECLARE @sk char(30), @fk char(30), @rq char(8), @je float
DECLARE docs CURSOR LOCAL FOR
    SELECT zhdm, '', ywrq, je FROM ZJ_Savekb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT '', zhdm, ywrq, je FROM ZJ_Qkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT zhdm, '', dkrq, je FROM ZJ_Dkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND dkrq <= @nowdate
    UNION ALL SELECT '', zhdm, ywrq, je FROM ZJ_Hkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, ywrq, je FROM ZJ_Jsb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, ywrq, je FROM ZJ_Nbcj WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, hkrq, je FROM ZJ_Cjhk WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND hkrq <= @nowdate
OPEN docs
FETCH NEXT FROM docs INTO @sk, @fk, @rq, @je
WHILE @@FETCH_STATUS = 0
BEGIN
    IF @stzhdm = '' OR @sk = @stzhdm OR @fk = @stzhdm
        EXEC ZJSP_JJCal @sk, @fk, @rq, @je
    FETCH NEXT FROM docs INTO @sk, @fk, @rq, @je
END
CLOSE docs
DEALLOCATE docs
EXEC ZJSP_WriteJZBJ @nowdate, @czyname, @czyid, @stzhdm, 'ok'
/* ZJSP_JJJZ END*/
GO

/* ZJSP_JJJXKK BEGIN*/
CREATE PROCEDURE ZJSP_JJJXKK @wjzdate char(8), @nowdate char(8), @czyname char(20), @czyid int, @xsws smallint, @gsdm char(8), @kjqj char(6), @hllx char(1), @rmb char(8), @stzhdm char(30), @stdjh char(15), @llid smallint, @dateconst char(8), @snjshj float, @bnjshj float, @wbzsfs char(1), @zhdm char(30), @xjzh char(30), @xtzh char(30), @yefx char(2), @djlxh char(2), @hkdjlxh char(2), @wbhl float, @jxrid int, @zhlx char(2), @idjh int OUTPUT, @djh char(15) OUTPUT, @sdjh char(15) OUTPUT, @hkdjh char(15) OUTPUT, @txgz char(30) AS
-- The interest of the account up to the date becomes an interest document of the next number.
SELECT @idjh = ISNULL(MAX(CONVERT(int, RIGHT(RTRIM(ywbh), 6))), 0) + 1 FROM zj_Maxywbh WHERE kjnd = LEFT(@dateconst, 4)
SELECT @djh = LEFT(@dateconst, 4) + RIGHT('00000' + CONVERT(varchar(6), @idjh), 6), @sdjh = '', @hkdjh = ''
INSERT INTO zj_Maxywbh (kjnd, ywbh) VALUES (LEFT(@dateconst, 4), @djh)
INSERT INTO ZJ_Jzlx (Djbh, YWDjbh, Djlx, rqfrom, rqto, jxrq, sxAcc, fxAcc, LlID, JXRLXId, Hl, je, bwbje, Zy,
                     zdID, zdr, js, zhdm)
VALUES (@djh, @stdjh, '0', @wjzdate, @dateconst, @dateconst, @zhdm, @xtzh, CONVERT(char(10), @llid), @jxrid, @wbhl,
        ROUND((@snjshj + @bnjshj) / 36000, @xsws), ROUND((@snjshj + @bnjshj) * @wbhl / 36000, @xsws), '结息', @czyid, @czyname, (@snjshj + @bnjshj), @zhdm)
/* ZJSP_JJJXKK END*/
GO

/* ZJSP_ZJFSE BEGIN*/
CREATE PROCEDURE ZJSP_ZJFSE @dateconst char(8), @zhdm char(30), @je float OUTPUT, @qyzx char(30), @zhlx char(2), @xjzh char(30) AS
-- Received amounts count positive, paid ones negative, over every document table.
SELECT @je = 0
SELECT @je = @je + ISNULL(SUM(je), 0) FROM ZJ_Savekb WHERE zhdm = @zhdm AND ywrq = @dateconst AND djzt = '0'
SELECT @je = @je - ISNULL(SUM(je), 0) FROM ZJ_Qkb WHERE zhdm = @zhdm AND ywrq = @dateconst AND djzt = '0'
SELECT @je = @je + ISNULL(SUM(je), 0) FROM ZJ_Dkb WHERE zhdm = @zhdm AND dkrq = @dateconst AND djzt = '0'
SELECT @je = @je - ISNULL(SUM(je), 0) FROM ZJ_Hkb WHERE zhdm = @zhdm AND ywrq = @dateconst AND djzt = '0'
SELECT @je = @je + ISNULL(SUM(je), 0) FROM ZJ_Jsb WHERE skzhdm = @zhdm AND ywrq = @dateconst AND djzt = '0'
SELECT @je = @je - ISNULL(SUM(je), 0) FROM ZJ_Jsb WHERE fkzhdm = @zhdm AND ywrq = @dateconst AND djzt = '0'
SELECT @je = @je + ISNULL(SUM(je), 0) FROM ZJ_Nbcj WHERE skzhdm = @zhdm AND ywrq = @dateconst AND djzt = '0'
SELECT @je = @je - ISNULL(SUM(je), 0) FROM ZJ_Nbcj WHERE fkzhdm = @zhdm AND ywrq = @dateconst AND djzt = '0'
SELECT @je = @je + ISNULL(SUM(je), 0) FROM ZJ_Cjhk WHERE skzhdm = @zhdm AND hkrq = @dateconst AND djzt = '0'
SELECT @je = @je - ISNULL(SUM(je), 0) FROM ZJ_Cjhk WHERE fkzhdm = @zhdm AND hkrq = @dateconst AND djzt = '0'
/* ZJSP_ZJFSE END*/
GO

/* ZJSP_JJCal BEGIN*/
CREATE PROCEDURE ZJSP_JJCal @skzhdm char(30), @fkzhdm char(30), @dateconst char(8), @je float AS
DECLARE @acc char(30), @sign float
SELECT @acc = @skzhdm, @sign = 1
WHILE @acc IS NOT NULL
BEGIN
    IF RTRIM(@acc) <> '' AND NOT EXISTS (SELECT * FROM ZJ_JJZhjs WHERE zhdm = @acc AND jzrq = @dateconst)
        INSERT INTO ZJ_JJZhjs (zhdm, jzrq, snye, snjs, bnye, bnjs, snjxrjs, bnjxrjs, snbwbye, bnbwbye)
        SELECT @acc, @dateconst, ISNULL(snye, 0), ISNULL(snjs, 0), ISNULL(bnye, 0), ISNULL(bnjs, 0), 0, 0,
               ISNULL(snbwbye, 0), ISNULL(bnbwbye, 0)
        FROM ZJ_JJZhjs WHERE zhdm = @acc
          AND jzrq = (SELECT MAX(jzrq) FROM ZJ_JJZhjs WHERE zhdm = @acc AND jzrq < @dateconst)
    IF RTRIM(@acc) <> '' AND NOT EXISTS (SELECT * FROM ZJ_JJZhjs WHERE zhdm = @acc AND jzrq = @dateconst)
        INSERT INTO ZJ_JJZhjs (zhdm, jzrq, snye, snjs, bnye, bnjs, snjxrjs, bnjxrjs, snbwbye, bnbwbye)
        VALUES (@acc, @dateconst, 0, 0, 0, 0, 0, 0, 0, 0)
    UPDATE ZJ_JJZhjs SET bnye = ISNULL(bnye, 0) + @sign * @je, bnbwbye = ISNULL(bnbwbye, 0) + @sign * @je
    WHERE zhdm = @acc AND jzrq >= @dateconst
    IF @sign = 1 SELECT @acc = @fkzhdm, @sign = -1 ELSE SELECT @acc = NULL
END
/* ZJSP_JJCal END*/
GO

/* ZJSP_YEHZ BEGIN*/
CREATE PROCEDURE ZJSP_YEHZ @cxrq char(8) = '', @gsdm char(12) = '', @kjnd char(4) = '', @kjqj char(6) = '', @hllx char(1) = '0', @bwbdm char(4) = 'RMB', @bwbmc char(8) = '人民币', @xsws smallint = 2 AS
-- The balances of the accounts at the date, summed, with a subtotal per reporting category.
DELETE ZJT_YEHZB
INSERT INTO ZJT_YEHZB (lb, dm, mc, dwdm, bz, ye, bwbye, js)
SELECT '1', d.zhdm, d.zhmc, d.DWdm, d.ZHBZ, ISNULL(j.ye, 0), ISNULL(j.bwbye, 0), ISNULL(j.js, 0)
FROM ZJ_Zhdy d LEFT JOIN ZJ_Zhjs j ON j.zhdm = d.zhdm
    AND j.jzrq = (SELECT MAX(jzrq) FROM ZJ_Zhjs k WHERE k.zhdm = d.zhdm AND k.jzrq <= @cxrq)
INSERT INTO ZJT_YEHZB (lb, dm, mc, dwdm, bz, ye, bwbye, js)
SELECT '2', x.xmdm, MAX(x.xmmc), '', @bwbdm, SUM(t.ye), SUM(t.bwbye), SUM(t.js)
FROM ZJ_Xmdlzb x, ZJ_Xmzhkm m, ZJT_YEHZB t
WHERE m.lxmxid = x.lxmxid AND t.lb = '1' AND t.dm = m.dm
GROUP BY x.xmdm
SELECT lb, dm, mc, dwdm, bz, ROUND(ye, @xsws) ye, ROUND(bwbye, @xsws) bwbye, js FROM ZJT_YEHZB ORDER BY lb, dm
/* ZJSP_YEHZ END*/
GO

/* ZJSP_ZWJXJZ BEGIN*/
CREATE PROCEDURE ZJSP_ZWJXJZ @wjzdate char(8), @nowdate char(8), @czyname char(20), @czyid int, @xsws smallint, @gsdm char(8), @kjqj char(6), @hllx char(1), @rmb char(8), @stzhdm char(20), @stdjh char(15), @zhbj char(2) AS
-- Every audited, unposted document up to the date moves its accounts, then the documents
-- are marked posted.
DECLARE @sk char(30), @fk char(30), @rq char(8), @je float
DECLARE docs CURSOR LOCAL FOR
    SELECT zhdm, '', ywrq, je FROM ZJ_Savekb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT '', zhdm, ywrq, je FROM ZJ_Qkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT zhdm, '', dkrq, je FROM ZJ_Dkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND dkrq <= @nowdate
    UNION ALL SELECT '', zhdm, ywrq, je FROM ZJ_Hkb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, ywrq, je FROM ZJ_Jsb WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, ywrq, je FROM ZJ_Nbcj WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND ywrq <= @nowdate
    UNION ALL SELECT skzhdm, fkzhdm, hkrq, je FROM ZJ_Cjhk WHERE shID >= 0 AND jzrID < 0 AND djzt = '0' AND hkrq <= @nowdate
OPEN docs
FETCH NEXT FROM docs INTO @sk, @fk, @rq, @je
WHILE @@FETCH_STATUS = 0
BEGIN
    IF @stzhdm = '' OR @sk = @stzhdm OR @fk = @stzhdm
        EXEC ZJSP_ZWCal @sk, @fk, @rq, @je
    FETCH NEXT FROM docs INTO @sk, @fk, @rq, @je
END
CLOSE docs
DEALLOCATE docs
EXEC ZJSP_WriteJZBJ @nowdate, @czyname, @czyid, @stzhdm, 'ok'
/* ZJSP_ZWJXJZ END*/
GO

/* ZJSP_ZWJXJXKK BEGIN*/
CREATE PROCEDURE ZJSP_ZWJXJXKK @wjzdate char(8), @nowdate char(8), @czyname char(20), @czyid int, @xsws smallint, @gsdm char(8), @kjqj char(6), @hllx char(1), @rmb char(8), @stzhdm char(20), @stdjh char(15), @llid smallint, @dateconst char(8), @jshj float, @wbzsfs char(1), @zhdm char(20), @xjzh char(20), @xtzh char(20), @yefx char(2), @djlxh char(2), @hkdjlxh char(2), @wbhl float, @jxrid int, @zhlx char(2), @idjh int OUTPUT, @djh char(15) OUTPUT, @sdjh char(15) OUTPUT, @hkdjh char(15) OUTPUT, @txgz char(20) AS
-- The interest of the account up to the date becomes an interest document of the next number.
SELECT @idjh = ISNULL(MAX(CONVERT(int, RIGHT(RTRIM(ywbh), 6))), 0) + 1 FROM zj_Maxywbh WHERE kjnd = LEFT(@dateconst, 4)
SELECT @djh = LEFT(@dateconst, 4) + RIGHT('00000' + CONVERT(varchar(6), @idjh), 6), @sdjh = '', @hkdjh = ''
INSERT INTO zj_Maxywbh (kjnd, ywbh) VALUES (LEFT(@dateconst, 4), @djh)
INSERT INTO ZJ_Jzlx (Djbh, YWDjbh, Djlx, rqfrom, rqto, jxrq, sxAcc, fxAcc, LlID, JXRLXId, Hl, je, bwbje, Zy,
                     zdID, zdr, js, zhdm)
VALUES (@djh, @stdjh, '0', @wjzdate, @dateconst, @dateconst, @zhdm, @xtzh, CONVERT(char(10), @llid), @jxrid, @wbhl,
        ROUND(@jshj / 36000, @xsws), ROUND(@jshj * @wbhl / 36000, @xsws), '结息', @czyid, @czyname, @jshj, @zhdm)
/* ZJSP_ZWJXJXKK END*/
GO

/* ZJSP_ZJCHECK BEGIN*/
CREATE PROCEDURE ZJSP_ZJCHECK @begindate char(8), @enddate char(8), @zhdm char(30), @bj char(5) AS
-- Each balance of the account (or of all when none is named) between the dates against the
-- balance before it and the movements of its date; the rows that differ are reported, with
-- what the balance should be.
DECLARE @acc char(30), @rq char(8), @ye float, @last char(30), @before float, @je float
CREATE TABLE #cy (zhdm char(30) NOT NULL, jzrq char(8) NOT NULL, ye float NULL, jsye float NULL)
DECLARE rows CURSOR LOCAL FOR
    SELECT zhdm, jzrq, ISNULL(ye, 0) FROM ZJ_Zhjs
    WHERE jzrq BETWEEN @begindate AND @enddate AND (RTRIM(@zhdm) = '' OR zhdm = @zhdm)
    ORDER BY zhdm, jzrq
OPEN rows
FETCH NEXT FROM rows INTO @acc, @rq, @ye
WHILE @@FETCH_STATUS = 0
BEGIN
    IF @last IS NULL OR @last <> @acc
        SELECT @before = ISNULL((SELECT ye FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq =
                                 (SELECT MAX(jzrq) FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq < @rq)), 0)
    EXEC ZJSP_ZJFSE @rq, @acc, @je OUTPUT, '', '', ''
    IF ABS(@before + @je - @ye) > 0.005
        INSERT INTO #cy (zhdm, jzrq, ye, jsye) VALUES (@acc, @rq, @ye, @before + @je)
    SELECT @last = @acc, @before = @ye
    FETCH NEXT FROM rows INTO @acc, @rq, @ye
END
CLOSE rows
DEALLOCATE rows
SELECT zhdm, jzrq, ye, jsye FROM #cy ORDER BY zhdm, jzrq
/* ZJSP_ZJCHECK END*/
GO

/* ZJSP_ZWCal BEGIN*/
CREATE PROCEDURE ZJSP_ZWCal @skzhdm char(20), @fkzhdm char(20), @dateconst char(8), @je float AS
-- The receiving account gains the amount and the paying one loses it from that date on; a
-- date's first row carries the balance and the interest product from the account's last date.
DECLARE @acc char(30), @sign float, @last char(8), @ye float, @js float
SELECT @acc = @skzhdm, @sign = 1
WHILE @acc IS NOT NULL
BEGIN
    IF RTRIM(@acc) <> '' AND NOT EXISTS (SELECT * FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq = @dateconst)
    BEGIN
        SELECT @last = MAX(jzrq) FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq < @dateconst
        SELECT @ye = ISNULL(ye, 0), @js = ISNULL(js, 0) FROM ZJ_Zhjs WHERE zhdm = @acc AND jzrq = @last
        INSERT INTO ZJ_Zhjs (zhdm, jzrq, ye, bwbye, js, jxrjs)
        VALUES (@acc, @dateconst, ISNULL(@ye, 0), ISNULL(@ye, 0),
                ISNULL(@js, 0) + ISNULL(@ye, 0) * DATEDIFF(day, ISNULL(@last, @dateconst), @dateconst), 0)
    END
    UPDATE ZJ_Zhjs SET ye = ISNULL(ye, 0) + @sign * @je, bwbye = ISNULL(bwbye, 0) + @sign * @je
    WHERE zhdm = @acc AND jzrq >= @dateconst
    IF @sign = 1 SELECT @acc = @fkzhdm, @sign = -1 ELSE SELECT @acc = NULL
END
/* ZJSP_ZWCal END*/
GO
