-- The tables of the funds module, and the report tables that several modules share (created
-- only when the set does not have them yet; a narrower condition column of Reports is widened
-- to what the funds reports need). One batch, run inside the creation's transaction.

CREATE TABLE ZJ_JJZhjs (
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    jzrq zw_date NOT NULL DEFAULT ' ',
    snye float NULL,
    snjs float NULL,
    bnye float NULL,
    bnjs float NULL,
    snjxrjs float NULL,
    bnjxrjs float NULL,
    snbwbye float NULL,
    bnbwbye float NULL,
    CONSTRAINT PK_ZJ_JJZhjs PRIMARY KEY CLUSTERED (zhdm, jzrq)
)
CREATE INDEX IX_ZJ_JJZhjs_1 ON ZJ_JJZhjs (jzrq)

CREATE TABLE ZJ_Llsz (
    LlID int NOT NULL DEFAULT '-1',
    llmc char(20) NOT NULL DEFAULT ' ',
    llName char(20) NOT NULL DEFAULT ' ',
    Syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID smallint NULL,
    Jl_RQ zw_date NOT NULL DEFAULT ' ',
    Xgr_ID int NULL,
    Xg_RQ zw_date NOT NULL DEFAULT ' ',
    Bz char(50) NULL,
    CONSTRAINT PK_ZJ_Llsz PRIMARY KEY CLUSTERED (LlID)
)

CREATE TABLE ZJ_Llszzb (
    LlID int NOT NULL DEFAULT '-1',
    LltzRQ zw_date NOT NULL DEFAULT ' ',
    nll float NULL,
    tqnll float NULL,
    yqnll float NULL,
    tznll float NULL,
    Syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID smallint NOT NULL DEFAULT '-1',
    Jl_RQ zw_date NOT NULL DEFAULT ' ',
    Xgr_ID smallint NOT NULL DEFAULT '-1',
    Xg_RQ zw_date NOT NULL DEFAULT ' ',
    BZ char(50) NULL,
    lczqnll char(10) NULL,
    CONSTRAINT PK_ZJ_Llszzb PRIMARY KEY CLUSTERED (LlID, LltzRQ)
)

CREATE TABLE ZJ_Jxrsz (
    JXRLXId int NOT NULL DEFAULT '-1',
    JXRLXmc char(20) NOT NULL DEFAULT ' ',
    JXRLXName char(20) NOT NULL DEFAULT ' ',
    JXRZQ smallint NULL,
    FXYQTS smallint NULL,
    Syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID smallint NOT NULL DEFAULT '-1',
    Jl_RQ zw_date NOT NULL DEFAULT ' ',
    Xgr_ID smallint NOT NULL DEFAULT '-1',
    Xg_RQ zw_date NOT NULL DEFAULT ' ',
    Bz char(50) NULL,
    CONSTRAINT PK_ZJ_Jxrsz PRIMARY KEY CLUSTERED (JXRLXId)
)
CREATE INDEX IX_ZJ_Jxrsz_1 ON ZJ_Jxrsz (JXRLXmc)

CREATE TABLE ZJ_Jxrszzb (
    JXRLXId int NOT NULL DEFAULT '-1',
    kjnd char(4) NOT NULL DEFAULT ' ',
    JXRRQ zw_date NOT NULL DEFAULT ' ',
    CONSTRAINT PK_ZJ_Jxrszzb PRIMARY KEY CLUSTERED (JXRLXId, kjnd, JXRRQ)
)
CREATE INDEX IX_ZJ_Jxrszzb_1 ON ZJ_Jxrszzb (JXRLXId, JXRRQ)

CREATE TABLE ZJ_Dwdy (
    DWdm char(8) NOT NULL DEFAULT ' ',
    DWmc char(40) NOT NULL DEFAULT ' ',
    DWName char(40) NOT NULL DEFAULT ' ',
    DWlX char(1) NOT NULL DEFAULT ' ',
    Syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID smallint NOT NULL DEFAULT '-1',
    Jl_RQ zw_date NOT NULL DEFAULT ' ',
    Xgr_ID smallint NOT NULL DEFAULT '-1',
    Xg_RQ zw_date NOT NULL DEFAULT ' ',
    Bz char(50) NULL,
    CONSTRAINT PK_ZJ_Dwdy PRIMARY KEY CLUSTERED (DWdm)
)
CREATE INDEX IX_ZJ_Dwdy_1 ON ZJ_Dwdy (DWmc)

CREATE TABLE ZJ_Zhdy (
    DWdm char(8) NOT NULL DEFAULT ' ',
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    zhmc char(50) NOT NULL DEFAULT ' ',
    KHQq zw_date NOT NULL DEFAULT ' ',
    LlID int NOT NULL DEFAULT '-1',
    JXRLXId int NOT NULL DEFAULT '-1',
    Sjly char(1) NOT NULL DEFAULT '1',
    ZHBZ char(4) NOT NULL DEFAULT ' ',
    LXBZdh char(1) NOT NULL DEFAULT '1',
    LXBZnw char(1) NOT NULL DEFAULT '1',
    yhtddm char(2) NULL,
    QCYE float NULL,
    QCJS float NULL,
    YXTZ char(1) NULL,
    TZE float NULL,
    Syzt char(1) NOT NULL DEFAULT '0',
    zhzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID smallint NOT NULL DEFAULT '-1',
    Jl_RQ zw_date NULL,
    Xgr_ID smallint NOT NULL DEFAULT '-1',
    Xg_RQ zw_date NULL,
    Bz char(50) NULL,
    skdw char(50) NULL,
    bl1 char(20) NULL,
    bl2 char(20) NULL,
    byzd char(20) NULL,
    kkzh char(20) NULL,
    wtzh char(20) NULL,
    qyzx char(20) NULL,
    yhzx char(20) NULL,
    qyzxs char(20) NULL,
    yhzxs char(20) NULL,
    yefx char(2) NULL,
    kkzhkm char(20) NULL,
    wtzhkm char(20) NULL,
    qyzxkm char(20) NULL,
    yhzxkm char(20) NULL,
    zhkm char(20) NULL,
    sfjx char(1) NULL,
    dkhth char(20) NULL,
    dkyt char(50) NULL,
    dkxz char(30) NULL,
    dklb char(30) NULL,
    dkxs char(30) NULL,
    dkzq char(8) NULL,
    CONSTRAINT PK_ZJ_Zhdy PRIMARY KEY CLUSTERED (ZHdm, DWdm)
)
CREATE INDEX IX_ZJ_Zhdy_1 ON ZJ_Zhdy (zhdm)
CREATE INDEX IX_ZJ_Zhdy_2 ON ZJ_Zhdy (qyzx)
CREATE INDEX IX_ZJ_Zhdy_3 ON ZJ_Zhdy (qyzxs)

CREATE TABLE ZJ_Zhkm (
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    kmdm char(16) NOT NULL DEFAULT ' ',
    bmdm char(12) NOT NULL DEFAULT ' ',
    xmdm char(12) NOT NULL DEFAULT ' ',
    grwldm char(20) NOT NULL DEFAULT ' ',
    dwdm char(8) NOT NULL DEFAULT ' ',
    CONSTRAINT PK_ZJ_Zhkm PRIMARY KEY CLUSTERED (zhdm, kmdm)
)

CREATE TABLE ZJ_Pzmb (
    Djlxdm char(2) NOT NULL DEFAULT ' ',
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    pzlx char(4) NOT NULL DEFAULT ' ',
    kmdm char(16) NOT NULL DEFAULT ' ',
    sfbz char(1) NOT NULL DEFAULT '1',
    jdbz char(2) NOT NULL DEFAULT '借',
    bmdm char(12) NULL DEFAULT '',
    wldm char(20) NULL DEFAULT '',
    xmdm char(12) NULL DEFAULT '',
    bz char(50) NOT NULL DEFAULT ' ',
    mbflh smallint NOT NULL DEFAULT 0,
    bfb char(10) NOT NULL DEFAULT ' ',
    byzd1 char(50) NULL,
    CONSTRAINT PK_ZJ_Pzmb PRIMARY KEY CLUSTERED (Djlxdm, zhdm, sfbz, mbflh)
)

CREATE TABLE ZJ_ZHXZ (
    zhxz char(50) NOT NULL DEFAULT ' ',
    zhkz char(50) NOT NULL DEFAULT ' ',
    CONSTRAINT PK_ZJ_ZHXZ PRIMARY KEY CLUSTERED (zhxz)
)

CREATE TABLE ZJ_Zhjs (
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    jzrq zw_date NOT NULL DEFAULT ' ',
    ye float NULL,
    bwbye float NULL,
    js float NULL,
    jxrjs float NULL,
    CONSTRAINT PK_ZJ_Zhjs PRIMARY KEY CLUSTERED (zhdm, jzrq)
)

CREATE TABLE ZJ_Jzlx (
    Djbh zj_djh NOT NULL DEFAULT ' ',
    YWDjbh zj_djh NOT NULL DEFAULT ' ',
    Djlx char(3) NOT NULL DEFAULT '0',
    rqfrom zw_date NOT NULL DEFAULT ' ',
    rqto zw_date NOT NULL DEFAULT ' ',
    jxrq zw_date NOT NULL DEFAULT ' ',
    sxAcc zj_zhdm NOT NULL DEFAULT ' ',
    fxAcc zj_zhdm NOT NULL DEFAULT ' ',
    LlID char(10) NOT NULL DEFAULT ' ',
    JXRLXId smallint NULL,
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    Zy char(50) NULL,
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    sfjq char(1) NOT NULL DEFAULT '1',
    yqjxfs char(1) NOT NULL DEFAULT '1',
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    snjzlx float NULL,
    bnljlx float NULL,
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    js float NULL,
    zhdm char(20) NULL,
    lxlx char(3) NULL,
    CONSTRAINT PK_ZJ_Jzlx PRIMARY KEY CLUSTERED (Djbh)
)
CREATE INDEX IX_ZJ_Jzlx_1 ON ZJ_Jzlx (sxacc, fxacc, jxrq, shid, djzt)

CREATE TABLE ZJ_Djlx (
    Djlxdm char(2) NOT NULL DEFAULT ' ',
    Djlxmc char(12) NOT NULL DEFAULT ' ',
    CONSTRAINT PK_ZJ_Djlx PRIMARY KEY CLUSTERED (Djlxdm)
)

CREATE TABLE ZJ_Dkb (
    dkywbh zj_djh NOT NULL DEFAULT ' ',
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    dkrq zw_date NOT NULL DEFAULT ' ',
    hkrq zw_date NOT NULL DEFAULT ' ',
    nwbbz char(1) NOT NULL DEFAULT '1',
    LlID int NOT NULL DEFAULT '-1',
    JXRLXId int NOT NULL DEFAULT 0,
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    sfjq char(1) NOT NULL DEFAULT '1',
    yqjxfs char(1) NOT NULL DEFAULT '1',
    dbdw char(30) NOT NULL DEFAULT '',
    dbje float NULL,
    Zy char(50) NULL,
    jbr zj_person NOT NULL DEFAULT '',
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    bzzd char(20) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    CONSTRAINT PK_ZJ_Dkb PRIMARY KEY CLUSTERED (dkywbh)
)
CREATE INDEX IX_ZJ_Dkb_1 ON ZJ_Dkb (zhdm)
CREATE INDEX IX_ZJ_Dkb_2 ON ZJ_Dkb (zhdm, dkrq, shid, djzt)

CREATE TABLE ZJ_Savekb (
    Ckywbh zj_djh NOT NULL DEFAULT ' ',
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    ywrq zw_date NOT NULL DEFAULT ' ',
    nwbbz char(1) NOT NULL DEFAULT '1',
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    ckMonth smallint NULL,
    sfjq char(1) NOT NULL DEFAULT '1',
    Zy char(50) NULL,
    jbr zj_person NOT NULL DEFAULT '',
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    bzzd char(20) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    CONSTRAINT PK_ZJ_Savekb PRIMARY KEY CLUSTERED (ckywbh)
)
CREATE INDEX IX_ZJ_Savekb_1 ON ZJ_Savekb (zhdm, ywrq, shid, djzt)

CREATE TABLE ZJ_Hkb (
    hkywbh zj_djh NOT NULL DEFAULT ' ',
    dkywbh zj_djh NOT NULL DEFAULT ' ',
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    ywrq zw_date NOT NULL DEFAULT ' ',
    jsfs char(20) NOT NULL DEFAULT '1',
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    jbr zj_person NOT NULL DEFAULT '',
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    Zy char(50) NULL,
    bzzd char(20) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    CONSTRAINT PK_ZJ_Hkb PRIMARY KEY CLUSTERED (hkywbh)
)
CREATE INDEX IX_ZJ_Hkb_1 ON ZJ_Hkb (zhdm, ywrq, shid, djzt)

CREATE TABLE ZJ_Jsb (
    jsdywbh zj_djh NOT NULL DEFAULT ' ',
    skzhdm zj_zhdm NOT NULL DEFAULT ' ',
    fkzhdm zj_zhdm NOT NULL DEFAULT ' ',
    ywrq zw_date NOT NULL DEFAULT ' ',
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    Zy char(50) NULL,
    fkrmc char(20) NOT NULL DEFAULT ' ',
    skrmc char(20) NOT NULL DEFAULT ' ',
    zxjbrmc char(20) NOT NULL DEFAULT ' ',
    sfbz char(1) NOT NULL DEFAULT '1',
    jsfs char(20) NOT NULL DEFAULT '1',
    wlyh char(40) NOT NULL DEFAULT '1',
    wlzh char(30) NOT NULL DEFAULT '1',
    wldwmc char(40) NOT NULL DEFAULT '1',
    bzzd char(20) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    yspzh char(20) NULL,
    CONSTRAINT PK_ZJ_Jsb PRIMARY KEY CLUSTERED (jsdywbh)
)
CREATE INDEX IX_ZJ_Jsb_1 ON ZJ_Jsb (skzhdm, fkzhdm, ywrq, shid, djzt)

CREATE TABLE ZJ_Cuikb (
    cuikdbh char(15) NOT NULL DEFAULT ' ',
    ywdjbh char(15) NOT NULL DEFAULT ' ',
    ywrq char(8) NOT NULL DEFAULT ' ',
    dwmc char(40) NOT NULL DEFAULT ' ',
    hth char(15) NOT NULL DEFAULT ' ',
    cuikdwmc char(40) NOT NULL DEFAULT ' ',
    wbmc char(8) NOT NULL DEFAULT ' ',
    bjje float NULL,
    lxhj float NULL,
    bxhj float NULL,
    hxrq1 zw_date NOT NULL DEFAULT ' ',
    hxrq2 zw_date NOT NULL DEFAULT ' ',
    bz char(50) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    bzzd char(20) NULL,
    CONSTRAINT PK_ZJ_Cuikb PRIMARY KEY CLUSTERED (cuikdbh)
)
CREATE INDEX IX_ZJ_Cuikb_1 ON ZJ_Cuikb (ywrq)

CREATE TABLE ZJ_Cuiknrb (
    cuikdbh char(15) NOT NULL DEFAULT ' ',
    beginrq zw_date NOT NULL DEFAULT ' ',
    endrq zw_date NOT NULL DEFAULT ' ',
    ll float NULL,
    iday int NULL,
    lx float NULL,
    CONSTRAINT PK_ZJ_Cuiknrb PRIMARY KEY CLUSTERED (cuikdbh, beginrq, endrq)
)

CREATE TABLE ZJ_Nbcj (
    nbcjywbh zj_djh NOT NULL DEFAULT ' ',
    skzhdm zj_zhdm NOT NULL DEFAULT ' ',
    fkzhdm zj_zhdm NOT NULL DEFAULT ' ',
    ywrq zw_date NOT NULL DEFAULT ' ',
    hkrq zw_date NOT NULL DEFAULT ' ',
    LlID int NOT NULL DEFAULT '-1',
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    Zy char(50) NULL,
    fkrmc char(20) NOT NULL DEFAULT ' ',
    skrmc char(20) NOT NULL DEFAULT ' ',
    zxjbrmc char(20) NOT NULL DEFAULT ' ',
    sfjq char(1) NOT NULL DEFAULT '1',
    bzzd char(20) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    CONSTRAINT PK_ZJ_Nbcj PRIMARY KEY CLUSTERED (nbcjywbh)
)
CREATE INDEX IX_ZJ_Nbcj_1 ON ZJ_Nbcj (fkzhdm, ywrq, shid, djzt)
CREATE INDEX IX_ZJ_Nbcj_2 ON ZJ_Nbcj (skzhdm, fkzhdm, ywrq, shid, djzt)

CREATE TABLE ZJ_Cjhk (
    cjhkywbh zj_djh NOT NULL DEFAULT ' ',
    ljdkx zj_djh NOT NULL DEFAULT ' ',
    skzhdm zj_zhdm NOT NULL DEFAULT ' ',
    fkzhdm zj_zhdm NOT NULL DEFAULT ' ',
    hkrq zw_date NOT NULL DEFAULT ' ',
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    Zy char(50) NULL,
    fkrmc char(20) NOT NULL DEFAULT ' ',
    skrmc char(20) NOT NULL DEFAULT ' ',
    zxjbrmc char(20) NOT NULL DEFAULT ' ',
    bzzd char(20) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    CONSTRAINT PK_ZJ_Cjhk PRIMARY KEY CLUSTERED (cjhkywbh)
)
CREATE INDEX IX_ZJ_Cjhk_1 ON ZJ_Cjhk (fkzhdm, hkrq, shid, djzt)
CREATE INDEX IX_ZJ_Cjhk_2 ON ZJ_Cjhk (skzhdm, fkzhdm, hkrq, shid, djzt)

CREATE TABLE ZJ_Qkb (
    qkywbh zj_djh NOT NULL DEFAULT ' ',
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    ywrq zw_date NOT NULL DEFAULT ' ',
    qklb char(1) NOT NULL DEFAULT ' ',
    iMonth smallint NULL,
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    Zy char(50) NULL,
    zxjbrmc char(20) NOT NULL DEFAULT ' ',
    bzzd char(20) NULL,
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    CONSTRAINT PK_ZJ_Qkb PRIMARY KEY CLUSTERED (qkywbh)
)
CREATE INDEX IX_ZJ_Qkb_1 ON ZJ_Qkb (zhdm, ywrq, shid, djzt)

CREATE TABLE ZJ_QKLX (
    qkid int NOT NULL,
    qklx char(50) NOT NULL,
    zqfw char(1) NOT NULL DEFAULT '0',
    Syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID int NOT NULL DEFAULT -1,
    Jl_RQ char(8) NOT NULL DEFAULT ' ',
    Xgr_ID int NOT NULL DEFAULT -1,
    Xg_RQ char(8) NOT NULL DEFAULT ' ',
    Bz char(50) NULL,
    CONSTRAINT PK_ZJ_QKLX PRIMARY KEY CLUSTERED (qkid, qklx)
)

CREATE TABLE ZJ_brbl (
    brid int NOT NULL,
    brlx char(50) NOT NULL,
    grjnbl float NULL,
    dwbtbl float NULL,
    Syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID int NOT NULL DEFAULT -1,
    Jl_RQ char(8) NOT NULL DEFAULT ' ',
    Xgr_ID int NOT NULL DEFAULT -1,
    Xg_RQ char(8) NOT NULL DEFAULT ' ',
    Bz char(50) NULL,
    CONSTRAINT PK_ZJ_brbl PRIMARY KEY CLUSTERED (brid, brlx)
)

CREATE TABLE ZJ_Xmdl (
    Lxid int NOT NULL,
    lxmc char(40) NOT NULL DEFAULT ' ',
    bmgz char(6) NOT NULL DEFAULT ' ',
    CONSTRAINT PK_ZJ_Xmdl PRIMARY KEY CLUSTERED (Lxid)
)

CREATE TABLE ZJ_Xmdlzb (
    Lxid int NOT NULL,
    lxmxid int NOT NULL,
    xmdm char(12) NOT NULL,
    xmmc char(40) NULL,
    xmjc smallint NULL,
    jcstatus char(1) NOT NULL DEFAULT ' ',
    sfzjzh char(1) NOT NULL DEFAULT ' ',
    CONSTRAINT PK_ZJ_Xmdlzb PRIMARY KEY CLUSTERED (Lxid, lxmxid, xmdm)
)

CREATE TABLE ZJ_Xmzhkm (
    lxmxid int NOT NULL,
    dm char(20) NOT NULL,
    CONSTRAINT PK_ZJ_Xmzhkm PRIMARY KEY CLUSTERED (lxmxid, dm)
)

CREATE TABLE zj_Maxywbh (
    kjnd char(6) NOT NULL,
    ywbh char(15) NOT NULL,
    CONSTRAINT PK_zj_Maxywbh PRIMARY KEY CLUSTERED (kjnd, ywbh)
)

CREATE TABLE ZJ_Xxb (
    sfbj char(1) NOT NULL,
    bjts int NULL,
    dzdhs smallint NULL,
    pzsjhz char(1) NULL,
    bz1 char(20) NULL,
    bz2 char(50) NULL,
    qyrq char(8) NULL,
    bz4 char(50) NULL,
    bz5 char(50) NULL,
    bz6 char(50) NULL,
    zfgjjbl char(20) NULL,
    zfdwdmfj char(20) NULL,
    wc char(30) NULL,
    xc char(30) NULL,
    wd char(30) NULL,
    xd char(30) NULL,
    cr char(20) NULL,
    cc char(20) NULL,
    yhsx char(20) NULL,
    yhsxkm char(20) NULL,
    txgz char(20) NULL,
    txgzkm char(20) NULL,
    by1 char(20) NULL,
    by2 char(20) NULL,
    ws char(4) NULL,
    maxjzDate char(16) NULL,
    jzbj char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_ZJ_Xxb PRIMARY KEY CLUSTERED (sfbj)
)

CREATE TABLE ZJ_Tdgsml (
    Dynrbh char(4) NOT NULL DEFAULT 'PZ',
    Dygsbh int NOT NULL DEFAULT 1,
    Dygsmc varchar(50) NULL,
    sjr char(20) NOT NULL DEFAULT '',
    sjrq zw_date NULL DEFAULT '',
    syrq zw_date NULL DEFAULT '',
    syzt char(1) NOT NULL DEFAULT '0',
    Unit char(4) NOT NULL DEFAULT 'mm',
    PWidth int NOT NULL DEFAULT 0,
    PHeight int NOT NULL DEFAULT 0,
    PNum tinyint NOT NULL DEFAULT 1,
    PLines tinyint NOT NULL DEFAULT 7,
    PSpace int NOT NULL DEFAULT 0,
    POffX int NOT NULL DEFAULT 0,
    POffY int NOT NULL DEFAULT 0,
    PLSpace int NOT NULL DEFAULT 0,
    PLOffY int NOT NULL DEFAULT 0,
    CONSTRAINT PK_ZJ_Tdgsml PRIMARY KEY CLUSTERED (Dynrbh, Dygsbh)
)

CREATE TABLE ZJ_Tdgsnr (
    Dygsbh int NOT NULL,
    FldName char(10) NOT NULL DEFAULT '',
    FName char(30) NOT NULL DEFAULT '',
    XH int NOT NULL DEFAULT 0,
    OffX int NOT NULL DEFAULT 0,
    OffY int NOT NULL DEFAULT 0,
    Type char(1) NOT NULL DEFAULT 'S',
    Length int NOT NULL DEFAULT 0,
    Dec int NOT NULL DEFAULT 0,
    Width int NOT NULL DEFAULT 0,
    Alignment char(1) NOT NULL DEFAULT 'L',
    FontStyle char(20) NOT NULL DEFAULT '宋体',
    FontScale int NOT NULL DEFAULT 9,
    FontAttr int NOT NULL DEFAULT 0,
    FontColor int NOT NULL DEFAULT 0,
    InGrid char(1) NOT NULL DEFAULT '0',
    AutoNext char(1) NOT NULL DEFAULT '0',
    Visible char(1) NOT NULL DEFAULT '1',
    CONSTRAINT PK_ZJ_Tdgsnr PRIMARY KEY CLUSTERED (Dygsbh, FldName)
)

IF OBJECT_ID('RepColumns') IS NULL
BEGIN
CREATE TABLE RepColumns (
    sysdm char(2) NOT NULL,
    gsdm char(12) NOT NULL,
    zbdm smallint NOT NULL,
    ColNo smallint NOT NULL,
    ColName char(10) NOT NULL,
    Caption char(30) NOT NULL,
    expression varchar(80) NOT NULL,
    Sort char(1) NOT NULL DEFAULT 0,
    collect char(1) NOT NULL DEFAULT 0,
    Bxs char(1) NOT NULL DEFAULT 0,
    xFontName char(30) NULL,
    xFontSize int NULL,
    xFontColor int NULL,
    xFontEffect smallint NULL DEFAULT 0,
    DataTypePro smallint NULL DEFAULT 0,
    DataWidth smallint NULL DEFAULT 20,
    DataDec smallint NULL DEFAULT 0,
    Alignment smallint NULL DEFAULT 0,
    CONSTRAINT PK_RepColumns PRIMARY KEY CLUSTERED (sysdm, gsdm, zbdm, ColNo)
)
END

IF OBJECT_ID('Reports') IS NULL
BEGIN
CREATE TABLE Reports (
    sysdm char(2) NOT NULL,
    gsdm char(12) NOT NULL,
    zbdm smallint NOT NULL,
    zbmc char(40) NOT NULL,
    zbpt char(40) NOT NULL,
    Expwhere varchar(500) NULL,
    CONSTRAINT PK_Reports PRIMARY KEY CLUSTERED (sysdm, gsdm, zbdm)
)
END

IF OBJECT_ID('UsersColumns') IS NULL
BEGIN
CREATE TABLE UsersColumns (
    sysdm char(2) NOT NULL,
    bdm smallint NOT NULL,
    Lywm char(25) NOT NULL,
    Lzwm char(30) NOT NULL,
    bz varchar(50) NULL,
    CONSTRAINT PK_UsersColumns PRIMARY KEY CLUSTERED (sysdm, bdm, Lywm)
)
END

IF OBJECT_ID('UsersTables') IS NULL
BEGIN
CREATE TABLE UsersTables (
    sysdm char(2) NOT NULL,
    bdm smallint NOT NULL,
    bywm char(25) NOT NULL,
    bzwm char(30) NOT NULL,
    bz varchar(80) NULL,
    CONSTRAINT PK_UsersTables PRIMARY KEY CLUSTERED (sysdm, bdm)
)
END

CREATE TABLE ZJ_Dkjh (
    jhrq char(6) NOT NULL DEFAULT ' ',
    dwdm char(8) NOT NULL DEFAULT ' ',
    dkje float NULL,
    hbjje float NULL,
    hlxje float NULL,
    CONSTRAINT PK_ZJ_Dkjh PRIMARY KEY CLUSTERED (jhrq, dwdm)
)

CREATE TABLE ZJ_Fktzd (
    ywbh zj_djh NOT NULL DEFAULT ' ',
    ywrq zw_date NOT NULL DEFAULT ' ',
    fkzhdm zj_zhdm NOT NULL DEFAULT ' ',
    fkdwmc char(50) NOT NULL DEFAULT ' ',
    fkyhmc char(50) NOT NULL DEFAULT ' ',
    Hl float NULL,
    je float NULL,
    bwbje float NULL,
    zdID int NOT NULL DEFAULT -1,
    zdr zj_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    shr zj_person NOT NULL DEFAULT '',
    jzrID int NOT NULL DEFAULT -1,
    jzr zj_person NOT NULL DEFAULT '',
    yt char(50) NULL,
    ykfs char(20) NOT NULL DEFAULT ' ',
    jsfs char(20) NOT NULL DEFAULT '1',
    wlyh char(40) NOT NULL DEFAULT '1',
    wlzh char(30) NOT NULL DEFAULT '1',
    wldwmc char(40) NOT NULL DEFAULT '1',
    djzt char(1) NOT NULL DEFAULT '0',
    pzbz char(30) NOT NULL DEFAULT '',
    jfkm char(16) NULL,
    dfkm char(16) NULL,
    yspzh char(20) NULL,
    bz1 char(20) NULL,
    bz2 char(20) NULL,
    bz3 char(20) NULL,
    bz4 char(20) NULL,
    bz5 char(20) NULL,
    CONSTRAINT PK_ZJ_Fktzd PRIMARY KEY CLUSTERED (ywbh)
)

CREATE TABLE ZJ_FKTZDTP (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ywbh char(16) NOT NULL,
    FYID int NOT NULL,
    tpbh int NOT NULL,
    djtp image NULL,
    yhz char(1) NULL,
    CONSTRAINT PK_ZJ_FKTZDTP PRIMARY KEY CLUSTERED (gsdm, ywbh, FYID, tpbh)
)

CREATE TABLE ZJ_Czml (
    zhdm zj_zhdm NOT NULL DEFAULT ' ',
    rownumber int NULL,
    dyfs char(1) NULL DEFAULT '0',
    bz1 varchar(1) NULL,
    bz2 varchar(1) NULL,
    CONSTRAINT PK_ZJ_Czml PRIMARY KEY CLUSTERED (zhdm)
)

CREATE TABLE ZJ_Yhrjz (
    kjqj char(6) NOT NULL DEFAULT '',
    pzly char(2) NOT NULL DEFAULT '',
    pzh zw_pzh NOT NULL,
    flh smallint NOT NULL DEFAULT 0,
    kmdm char(30) NULL,
    pzrq zw_date NULL,
    zy varchar(100) NULL,
    yspz char(16) NOT NULL DEFAULT '',
    jd char(2) NOT NULL DEFAULT '借',
    je float NOT NULL DEFAULT 0,
    bz zw_mark NULL DEFAULT '0',
    CONSTRAINT PK_ZJ_Yhrjz PRIMARY KEY CLUSTERED (kjqj, pzly, pzh, flh)
)
CREATE INDEX IX_ZJ_Yhrjz_1 ON ZJ_Yhrjz (kjqj, kmdm, pzly, pzh)
CREATE INDEX IX_ZJ_Yhrjz_2 ON ZJ_Yhrjz (kjqj, kmdm, yspz, jd, je, bz)

CREATE TABLE ZJ_Yhdzd (
    kmdm char(30) NOT NULL,
    dzdbh char(12) NOT NULL DEFAULT '',
    xh int NOT NULL DEFAULT 0,
    pzrq zw_date NULL,
    zy varchar(100) NULL,
    yspz char(16) NOT NULL DEFAULT '',
    jd char(2) NOT NULL DEFAULT '借',
    je float NOT NULL DEFAULT 0,
    bz zw_mark NULL DEFAULT '0',
    CONSTRAINT PK_ZJ_Yhdzd PRIMARY KEY CLUSTERED (dzdbh, kmdm, xh)
)
CREATE INDEX IX_ZJ_Yhdzd_1 ON ZJ_Yhdzd (kmdm, yspz, jd, je, bz)

CREATE TABLE ZJ_Yhzh (
    zh char(30) NOT NULL,
    yhye float NOT NULL DEFAULT 0,
    bcye float NOT NULL DEFAULT 0,
    yjje float NOT NULL DEFAULT 0,
    ydje float NOT NULL DEFAULT 0,
    bjje float NOT NULL DEFAULT 0,
    bdje float NOT NULL DEFAULT 0,
    kmmc varchar(40) NULL,
    rq zw_date NULL,
    CONSTRAINT PK_ZJ_Yhzh PRIMARY KEY CLUSTERED (zh)
)

CREATE TABLE ZJ_Yetjb (
    tjbh int NOT NULL DEFAULT 1,
    yrq zw_date NULL,
    yzy char(20) NOT NULL DEFAULT '',
    jspz char(16) NOT NULL DEFAULT '',
    yjje float NOT NULL DEFAULT 0,
    ydje float NOT NULL DEFAULT 0,
    rrq zw_date NULL,
    rzy char(20) NOT NULL DEFAULT '',
    yspz char(16) NOT NULL DEFAULT '',
    rjje float NOT NULL DEFAULT 0,
    rdje float NOT NULL DEFAULT 0,
    CONSTRAINT PK_ZJ_Yetjb PRIMARY KEY CLUSTERED (tjbh)
)

IF COL_LENGTH('Reports', 'Expwhere') < 500
    ALTER TABLE Reports ALTER COLUMN Expwhere varchar(500) NULL

-- The balance summaries of the accounts, filled by ZJSP_YEMXB and ZJSP_YEHZ.
CREATE TABLE ZJT_YEHZB (
    lb char(1) NOT NULL,
    dm char(30) NOT NULL,
    mc varchar(50) NULL,
    dwdm char(8) NULL,
    bz char(4) NULL,
    ye float NULL,
    bwbye float NULL,
    js float NULL
)
