-- The tables of the cashier module. The account natures CM_GL_kmxzlx are made only when the
-- set does not have them and gain the natures they lack; the parameter row gains the reconciliation
-- flag JCDZ last. One batch, run inside the creation's transaction.

CREATE TABLE CM_bsqk (
    NDQJ char(6) NOT NULL,
    DJBH int NOT NULL DEFAULT 0,
    bsr1xm varchar(255) NOT NULL DEFAULT '',
    bsr1kfh varchar(255) NOT NULL DEFAULT '',
    bsr1zh varchar(255) NOT NULL DEFAULT '',
    bsr2xm varchar(255) NOT NULL DEFAULT '',
    bsr2kfh varchar(255) NOT NULL DEFAULT '',
    bsr2zh varchar(255) NOT NULL DEFAULT '',
    bsr3xm varchar(255) NOT NULL DEFAULT '',
    bsr3kfh varchar(255) NOT NULL DEFAULT '',
    bsr3zh varchar(255) NOT NULL DEFAULT '',
    CONSTRAINT PK_CM_bsqk PRIMARY KEY CLUSTERED (NDQJ, DJBH)
)

CREATE TABLE CM_BYJJHK (
    Ndqj char(6) NOT NULL,
    Sflx char(1) NOT NULL,
    DJBH smallint NOT NULL,
    YWRQ char(8) NULL,
    Hbdm char(4) NOT NULL,
    SFKXMDM char(16) NOT NULL,
    JE float NULL,
    ZY varchar(60) NULL,
    XMDM char(16) NULL,
    BMDM varchar(60) NULL,
    BLR char(8) NOT NULL,
    JSR char(8) NOT NULL,
    SPZG char(8) NOT NULL,
    BZJE float NULL,
    JHJE float NULL,
    JKDJBH smallint NOT NULL,
    Spz char(16) NULL,
    SpzRQ char(8) NULL,
    FPH char(16) NULL,
    Fjzs int NOT NULL,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL,
    Zdrq char(8) NULL,
    Shr char(8) NULL,
    Shrq char(8) NULL,
    JZR char(8) NULL,
    JZrq char(8) NULL,
    Bz varchar(255) NULL,
    Zt char(1) NOT NULL,
    CONSTRAINT PK_CM_BYJJHK PRIMARY KEY CLUSTERED (Ndqj, Sflx, DJBH)
)

CREATE TABLE cm_CDHP (
    NDQJ char(6) NOT NULL,
    sflx char(2) NOT NULL,
    DJBH int NOT NULL,
    rq char(10) NOT NULL,
    hm varchar(255) NOT NULL,
    Skr varchar(255) NOT NULL,
    SkrZh varchar(255) NOT NULL,
    SkrKHh varchar(255) NOT NULL,
    skrKHyhhh varchar(255) NULL,
    Fkr varchar(255) NOT NULL,
    FkrZh varchar(255) NOT NULL,
    FkrKHh varchar(255) NOT NULL,
    fkrKHyhhh varchar(255) NULL,
    je numeric(13,2) NOT NULL,
    hpdqr char(10) NOT NULL,
    Cdhthm varchar(255) NOT NULL DEFAULT '',
    jyhthm varchar(255) NOT NULL DEFAULT '',
    JFKm char(16) NOT NULL,
    Dfkm char(16) NOT NULL,
    Zzrq char(10) NULL,
    ll numeric(6,4) NOT NULL DEFAULT 0,
    bz varchar(100) NOT NULL DEFAULT '',
    zy varchar(100) NOT NULL DEFAULT '',
    Dqrfkqk int NOT NULL DEFAULT 0,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL,
    Shr char(8) NULL,
    DZ char(1) NULL DEFAULT '0',
    Zt char(1) NOT NULL DEFAULT '0',
    BMDM char(16) NULL,
    YWY char(16) NULL,
    BSID int NULL DEFAULT 0,
    TXID int NULL DEFAULT 0,
    JxID int NULL DEFAULT 0,
    Type char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_cm_CDHP PRIMARY KEY CLUSTERED (NDQJ, sflx, DJBH)
)

CREATE TABLE CM_Czrz (
    station varchar(30) NOT NULL DEFAULT '',
    No int NOT NULL DEFAULT 1,
    name char(8) NOT NULL,
    date char(8) NOT NULL,
    zwrq char(8) NOT NULL,
    qssj char(4) NULL,
    zzsj char(4) NULL,
    cznr varchar(30) NULL,
    CONSTRAINT PK_CM_Czrz PRIMARY KEY CLUSTERED (station, No)
)
CREATE INDEX IX_CM_Czrz_1 ON CM_Czrz (date, name)
CREATE INDEX IX_CM_Czrz_2 ON CM_Czrz (name, date)

CREATE TABLE CM_Czy (
    ID int NOT NULL,
    name char(10) NOT NULL,
    grpScript varchar(60) NULL,
    password char(12) NOT NULL,
    type char(1) NULL,
    groupID int NOT NULL,
    syzt char(1) NOT NULL,
    KzQx char(24) NOT NULL,
    CONSTRAINT PK_CM_Czy PRIMARY KEY CLUSTERED (ID)
)
CREATE UNIQUE INDEX IX_CM_Czy_1 ON CM_Czy (groupID, ID)

CREATE TABLE CM_FKzp (
    ID int NOT NULL,
    yhID int NOT NULL,
    zphm int NOT NULL,
    lyrq varchar(255) NOT NULL,
    lybm varchar(255) NOT NULL,
    liyr varchar(255) NOT NULL,
    lyyt varchar(255) NOT NULL,
    syxe numeric(13,2) NOT NULL,
    yjbsrq varchar(255) NOT NULL,
    luyr varchar(255) NOT NULL,
    kmDM varchar(255) NOT NULL,
    dfkm varchar(255) NOT NULL,
    qfrq varchar(255) NOT NULL,
    skr varchar(255) NOT NULL,
    je numeric(13,2) NOT NULL,
    yt varchar(255) NOT NULL,
    bz varchar(255) NOT NULL,
    bsrq varchar(255) NOT NULL,
    bsr varchar(255) NOT NULL,
    hsr varchar(255) NOT NULL,
    ZT char(1) NOT NULL,
    CONSTRAINT PK_CM_FKzp PRIMARY KEY CLUSTERED (ID, yhID)
)

CREATE TABLE CM_Gn (
    GnID int NOT NULL,
    GnScript char(40) NULL,
    CONSTRAINT PK_CM_Gn PRIMARY KEY CLUSTERED (GnID)
)

CREATE TABLE CM_GnQx (
    UserID int NOT NULL,
    GnID int NOT NULL,
    CONSTRAINT PK_CM_GnQx PRIMARY KEY CLUSTERED (UserID, GnID)
)

CREATE TABLE CM_hdJS (
    NDQJ char(6) NOT NULL,
    sflx char(1) NOT NULL,
    DJBH int NOT NULL,
    yhmc varchar(255) NOT NULL,
    Wtrq char(10) NOT NULL,
    hm varchar(255) NOT NULL,
    Skr varchar(255) NOT NULL,
    SkrZh varchar(255) NOT NULL,
    Hrdd varchar(255) NOT NULL,
    Hrhmc varchar(255) NOT NULL,
    Hkr varchar(255) NOT NULL,
    HkrZh varchar(255) NOT NULL,
    Hcdd varchar(255) NOT NULL,
    Hchmc varchar(255) NOT NULL,
    je numeric(13,2) NOT NULL,
    Hkyt varchar(255) NOT NULL,
    JFKm varchar(255) NULL,
    Dfkm varchar(255) NULL,
    HchHcrq char(10) NULL,
    ll numeric(6,4) NOT NULL DEFAULT 0,
    BMDM char(16) NULL,
    YWY char(16) NULL,
    ZY varchar(100) NULL,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL,
    Shr char(8) NULL,
    Zt char(1) NOT NULL DEFAULT '0',
    Dz char(1) NOT NULL DEFAULT '',
    BsID int NOT NULL DEFAULT 0,
    txID int NOT NULL DEFAULT 0,
    jxID int NOT NULL DEFAULT 0,
    Type char(1) NOT NULL DEFAULT 'D',
    CONSTRAINT PK_CM_hdJS PRIMARY KEY CLUSTERED (NDQJ, sflx, DJBH)
)

CREATE TABLE CM_jxqk (
    NDQJ char(6) NOT NULL,
    DJBH int NOT NULL DEFAULT 0,
    bj numeric(13,2) NOT NULL,
    yll numeric(6,4) NOT NULL,
    cpr char(10) NOT NULL,
    Dqr char(10) NOT NULL,
    jxType bit NOT NULL,
    Lx numeric(13,2) NOT NULL,
    CONSTRAINT PK_CM_jxqk PRIMARY KEY CLUSTERED (NDQJ, DJBH)
)

CREATE TABLE CM_kjqj (
    NDQJ char(6) NOT NULL,
    jzbz char(1) NOT NULL DEFAULT '0'
)

CREATE TABLE cm_kmye (
    kjnd char(4) NOT NULL,
    kmdm varchar(255) NOT NULL,
    YHDM char(16) NULL DEFAULT ' ',
    yeblx char(1) NOT NULL,
    Wbdm char(4) NOT NULL DEFAULT '',
    kmNCJ float NOT NULL DEFAULT 0,
    kmNCD float NOT NULL DEFAULT 0,
    kmJF1 float NOT NULL DEFAULT 0,
    kmDF1 float NOT NULL DEFAULT 0,
    kmJF2 float NOT NULL DEFAULT 0,
    kmDF2 float NOT NULL DEFAULT 0,
    kmJF3 float NOT NULL DEFAULT 0,
    kmDF3 float NOT NULL DEFAULT 0,
    kmJF4 float NOT NULL DEFAULT 0,
    kmDF4 float NOT NULL DEFAULT 0,
    kmJF5 float NOT NULL DEFAULT 0,
    kmDF5 float NOT NULL DEFAULT 0,
    kmJF6 float NOT NULL DEFAULT 0,
    kmDF6 float NOT NULL DEFAULT 0,
    kmJF7 float NOT NULL DEFAULT 0,
    kmDF7 float NOT NULL DEFAULT 0,
    kmJF8 float NOT NULL DEFAULT 0,
    kmDF8 float NOT NULL DEFAULT 0,
    kmJF9 float NOT NULL DEFAULT 0,
    kmDF9 float NOT NULL DEFAULT 0,
    kmJF10 float NOT NULL DEFAULT 0,
    kmDF10 float NOT NULL DEFAULT 0,
    kmJF11 float NOT NULL DEFAULT 0,
    kmDF11 float NOT NULL DEFAULT 0,
    kmJF12 float NOT NULL DEFAULT 0,
    kmDF12 float NOT NULL DEFAULT 0,
    kmJF13 float NOT NULL DEFAULT 0,
    kmDF13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_cm_kmye PRIMARY KEY CLUSTERED (kjnd, yeblx, kmdm, Wbdm)
)

CREATE TABLE CM_KMYEK (
    kjnd char(4) NOT NULL,
    kmdm varchar(255) NOT NULL,
    YHDM char(16) NULL DEFAULT ' ',
    yeblx char(1) NOT NULL,
    Wbdm char(4) NOT NULL DEFAULT '',
    kmNCJ float NOT NULL DEFAULT 0,
    kmNCD float NOT NULL DEFAULT 0,
    kmJF1 float NOT NULL DEFAULT 0,
    kmDF1 float NOT NULL DEFAULT 0,
    kmJF2 float NOT NULL DEFAULT 0,
    kmDF2 float NOT NULL DEFAULT 0,
    kmJF3 float NOT NULL DEFAULT 0,
    kmDF3 float NOT NULL DEFAULT 0,
    kmJF4 float NOT NULL DEFAULT 0,
    kmDF4 float NOT NULL DEFAULT 0,
    kmJF5 float NOT NULL DEFAULT 0,
    kmDF5 float NOT NULL DEFAULT 0,
    kmJF6 float NOT NULL DEFAULT 0,
    kmDF6 float NOT NULL DEFAULT 0,
    kmJF7 float NOT NULL DEFAULT 0,
    kmDF7 float NOT NULL DEFAULT 0,
    kmJF8 float NOT NULL DEFAULT 0,
    kmDF8 float NOT NULL DEFAULT 0,
    kmJF9 float NOT NULL DEFAULT 0,
    kmDF9 float NOT NULL DEFAULT 0,
    kmJF10 float NOT NULL DEFAULT 0,
    kmDF10 float NOT NULL DEFAULT 0,
    kmJF11 float NOT NULL DEFAULT 0,
    kmDF11 float NOT NULL DEFAULT 0,
    kmJF12 float NOT NULL DEFAULT 0,
    kmDF12 float NOT NULL DEFAULT 0,
    kmJF13 float NOT NULL DEFAULT 0,
    kmDF13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_CM_KMYEK PRIMARY KEY CLUSTERED (kjnd, yeblx, kmdm, Wbdm)
)

CREATE TABLE CM_Pzqx (
    UserID int NOT NULL,
    Qxlx char(1) NOT NULL,
    PZSR int NOT NULL,
    CONSTRAINT PK_CM_Pzqx PRIMARY KEY CLUSTERED (UserID, Qxlx, PZSR)
)

CREATE TABLE CM_Qxkz (
    UserID int NOT NULL,
    Kzlx char(1) NOT NULL,
    Kzdm char(16) NOT NULL,
    CONSTRAINT PK_CM_Qxkz PRIMARY KEY CLUSTERED (UserID, Kzlx, Kzdm)
)

CREATE TABLE CM_SFKXM (
    xmdm char(16) NOT NULL,
    xmmc char(20) NOT NULL,
    JFKM varchar(100) NULL,
    DFKM varchar(100) NULL,
    zy varchar(80) NULL,
    sfbz char(2) NOT NULL,
    Syzt char(1) NOT NULL,
    CONSTRAINT PK_CM_SFKXM PRIMARY KEY CLUSTERED (xmdm)
)

CREATE TABLE CM_SFPD (
    Ndqj char(6) NOT NULL,
    Sflx char(2) NOT NULL DEFAULT 'XS',
    Djbh int NOT NULL DEFAULT 1,
    Sgpz char(16) NULL,
    Sfrq char(8) NOT NULL,
    Hbdm char(4) NOT NULL DEFAULT ' ',
    HL float NOT NULL DEFAULT 1,
    Je float NOT NULL DEFAULT 0,
    ZBBJe float NULL,
    JSFS char(40) NULL,
    JSFSID char(1) NULL,
    YHZH char(40) NULL,
    PJHM char(40) NULL,
    BBYJGL char(1) NULL DEFAULT '',
    JKDH int NOT NULL DEFAULT -1,
    FYDH int NOT NULL DEFAULT -1,
    JFKM char(16) NULL DEFAULT '',
    DFKM char(16) NULL DEFAULT '',
    ZY varchar(100) NOT NULL DEFAULT ' ',
    JSR char(8) NULL,
    CNR char(8) NOT NULL DEFAULT ' ',
    KHDM char(16) NULL,
    XMDM char(16) NULL,
    BMDM char(12) NULL,
    YWR char(8) NULL,
    Fjzs int NULL,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL DEFAULT ' ',
    Zdrq char(8) NULL,
    Shr char(8) NULL,
    Shrq char(8) NULL,
    JZR char(8) NULL,
    JZrq char(8) NULL,
    Zt char(1) NOT NULL DEFAULT '1',
    CONSTRAINT PK_CM_SFPD PRIMARY KEY CLUSTERED (Ndqj, Sflx, Djbh)
)

CREATE TABLE CM_SKzp (
    ID int IDENTITY(1,1) NOT NULL,
    yhmc varchar(255) NOT NULL,
    zphm varchar(255) NOT NULL,
    Qfrq char(10) NOT NULL,
    Kfyhmc varchar(255) NOT NULL,
    Skr varchar(255) NOT NULL,
    QfrZh varchar(255) NOT NULL,
    je numeric(13,2) NOT NULL,
    yt varchar(255) NOT NULL,
    KmDM varchar(255) NOT NULL,
    Dfkm varchar(255) NOT NULL,
    Zzrq char(10) NOT NULL,
    Fh varchar(255) NOT NULL,
    Jz varchar(255) NOT NULL,
    ll numeric(6,4) NOT NULL,
    Dzsq bit NOT NULL,
    Dz bit NOT NULL,
    BsID int NOT NULL,
    txID int NOT NULL,
    jxID int NOT NULL,
    CONSTRAINT PK_CM_SKzp PRIMARY KEY CLUSTERED (ID)
)

CREATE TABLE CM_tscf (
    NDQJ char(6) NOT NULL,
    sflx char(1) NOT NULL,
    DJBH int NOT NULL,
    yhmc varchar(255) NOT NULL,
    Wtrq char(10) NOT NULL,
    hm varchar(255) NOT NULL,
    Skdw varchar(255) NOT NULL,
    SkdwZh varchar(255) NOT NULL,
    SkdwKHh varchar(255) NOT NULL,
    SkdwKHHhh varchar(255) NOT NULL,
    Fkdw varchar(255) NOT NULL,
    FkdwZh varchar(255) NOT NULL,
    FkdwKHh varchar(255) NOT NULL,
    je numeric(13,2) NOT NULL,
    fjs int NOT NULL DEFAULT 0,
    spfyqk varchar(255) NOT NULL,
    htmchm varchar(255) NOT NULL,
    bz varchar(255) NOT NULL,
    JFKm varchar(255) NULL,
    Dfkm varchar(255) NULL,
    Zzrq char(10) NOT NULL,
    ll numeric(6,4) NOT NULL DEFAULT 0,
    BMDM char(16) NULL,
    YWY char(16) NULL,
    ZY varchar(100) NULL,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL,
    Shr char(8) NULL,
    Zt char(1) NOT NULL DEFAULT '0',
    Dz char(1) NOT NULL DEFAULT '',
    BsID int NOT NULL DEFAULT 0,
    txID int NOT NULL DEFAULT 0,
    jxID int NOT NULL DEFAULT 0,
    CONSTRAINT PK_CM_tscf PRIMARY KEY CLUSTERED (NDQJ, sflx, DJBH)
)

CREATE TABLE CM_txqk (
    NDQJ char(6) NOT NULL,
    DJBH int NOT NULL DEFAULT 0,
    je numeric(13,2) NOT NULL,
    Ll numeric(6,4) NOT NULL DEFAULT 0,
    Cpr char(10) NOT NULL,
    Dqr char(10) NOT NULL,
    jxType char(1) NOT NULL,
    Pjdqjz numeric(13,2) NOT NULL,
    Txl numeric(6,4) NOT NULL,
    Txr char(10) NOT NULL,
    Txlx numeric(13,2) NOT NULL,
    txje numeric(13,2) NOT NULL,
    CONSTRAINT PK_CM_txqk PRIMARY KEY CLUSTERED (NDQJ, DJBH)
)

CREATE TABLE CM_wtsk (
    NDQJ char(6) NOT NULL,
    sflx char(1) NOT NULL,
    DJBH int NOT NULL,
    yhmc varchar(255) NOT NULL,
    Wtrq char(10) NOT NULL,
    hm varchar(255) NOT NULL,
    Skdw varchar(255) NOT NULL,
    SkdwZh varchar(255) NOT NULL,
    SkdwKfh varchar(255) NOT NULL,
    skdwKfyhhh varchar(255) NOT NULL,
    Fkdw varchar(255) NOT NULL,
    FkdwZh varchar(255) NOT NULL,
    FkdwKfh varchar(255) NOT NULL,
    je numeric(13,2) NOT NULL,
    Kxlr varchar(255) NOT NULL,
    Fjs int NOT NULL,
    PJMC varchar(30) NULL,
    Bz varchar(255) NOT NULL,
    Kxstrq char(10) NOT NULL,
    BMDM char(16) NULL,
    YWY char(16) NULL,
    ZY varchar(100) NULL,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL,
    Shr char(8) NULL,
    Zt char(1) NOT NULL DEFAULT '0',
    ll numeric(6,4) NOT NULL DEFAULT 0,
    Dz char(1) NOT NULL DEFAULT '0',
    BsID int NOT NULL DEFAULT 0,
    txID int NOT NULL DEFAULT 0,
    jxID int NOT NULL DEFAULT 0
)

CREATE TABLE CM_XJDZD (
    DZRQ char(8) NOT NULL,
    DZDBH char(16) NOT NULL,
    Hbdm char(4) NOT NULL,
    Rq char(8) NOT NULL,
    ZY varchar(100) NOT NULL,
    Ly char(2) NULL,
    Spz char(16) NULL,
    SpzRQ char(8) NULL,
    Sgpz char(16) NULL,
    SgpzRQ char(8) NULL,
    Dypz char(16) NULL,
    DypzRQ char(8) NULL,
    JD char(1) NOT NULL,
    Je float NOT NULL,
    dzbz char(1) NULL,
    CONSTRAINT PK_CM_XJDZD PRIMARY KEY CLUSTERED (DZRQ, DZDBH)
)

CREATE TABLE CM_xjdzqkb (
    ID int NOT NULL,
    KMDM char(16) NOT NULL,
    HBDM char(4) NOT NULL,
    NDQJ char(6) NOT NULL,
    Xm varchar(255) NOT NULL,
    Cnxt numeric(13,2) NOT NULL,
    Zwxt numeric(13,2) NOT NULL,
    CONSTRAINT PK_CM_xjdzqkb PRIMARY KEY CLUSTERED (ID)
)

CREATE TABLE CM_XJPDB (
    PDRQ char(8) NOT NULL,
    PDDBH char(16) NOT NULL DEFAULT ' ',
    KMDM char(16) NOT NULL DEFAULT ' ',
    Hbdm char(4) NOT NULL DEFAULT ' ',
    SCJE float NULL,
    ZCJE float NULL,
    PDJG char(1) NOT NULL DEFAULT ' ',
    YKJE float NULL,
    SM varchar(40) NULL,
    CLYJ varchar(40) NULL,
    BZ varchar(40) NULL,
    CWZG char(8) NULL,
    CNY char(8) NULL,
    JPR char(8) NULL,
    PDR char(8) NULL,
    Zdr char(8) NOT NULL DEFAULT ' ',
    Zdrq char(8) NULL,
    Shr char(8) NULL,
    Shrq char(8) NULL,
    JZR char(8) NULL,
    JZrq char(8) NULL,
    CONSTRAINT PK_CM_XJPDB PRIMARY KEY CLUSTERED (PDRQ, PDDBH)
)

CREATE TABLE CM_xjpdbgb (
    pdrq char(10) NOT NULL,
    KMDM char(16) NOT NULL,
    HBDM char(4) NOT NULL,
    scje numeric(13,2) NOT NULL DEFAULT 0,
    zcje numeric(13,2) NOT NULL DEFAULT 0,
    bz varchar(255) NOT NULL DEFAULT '',
    pdr char(10) NOT NULL DEFAULT '',
    cny char(10) NOT NULL DEFAULT '',
    CONSTRAINT PK_CM_xjpdbgb PRIMARY KEY CLUSTERED (pdrq, KMDM, HBDM)
)

CREATE TABLE CM_xjpdd (
    Pdrq char(10) NOT NULL,
    KMDM char(16) NOT NULL,
    HBDM char(4) NOT NULL,
    Pm char(10) NOT NULL DEFAULT '',
    BS int NOT NULL DEFAULT 0,
    KS int NOT NULL DEFAULT 0,
    Wks int NOT NULL DEFAULT 0,
    je numeric(13,2) NOT NULL DEFAULT 0
)

CREATE TABLE CM_XJRJZ (
    Ndqj char(6) NOT NULL,
    Sflx char(1) NOT NULL,
    DYXH smallint NOT NULL,
    kmdm char(16) NOT NULL,
    DFKM varchar(100) NOT NULL,
    Hbdm char(4) NOT NULL,
    Rq char(8) NOT NULL,
    ZY varchar(100) NOT NULL,
    JFJE float NOT NULL,
    ZBBJFJE float NOT NULL,
    DFJe float NOT NULL,
    ZBBDFJE float NOT NULL,
    CONSTRAINT PK_CM_XJRJZ PRIMARY KEY CLUSTERED (Ndqj, Sflx, DYXH)
)

CREATE TABLE CM_YETJB (
    TJBH tinyint NOT NULL,
    YRQ char(8) NOT NULL,
    YZY varchar(100) NOT NULL,
    JDPZ char(16) NOT NULL,
    YJJE float NULL,
    YDJE float NULL,
    RRQ char(8) NOT NULL,
    RZY varchar(100) NOT NULL,
    YSPZ char(16) NOT NULL,
    RJJE float NULL,
    RDJE float NULL,
    CONSTRAINT PK_CM_YETJB PRIMARY KEY CLUSTERED (TJBH)
)

CREATE TABLE CM_yhbp (
    NDQJ char(6) NOT NULL,
    sflx char(1) NOT NULL,
    DJBH int NOT NULL,
    yhmc varchar(255) NOT NULL,
    hm varchar(255) NOT NULL,
    Qfrq char(10) NOT NULL,
    Skr varchar(255) NOT NULL,
    QFHMC varchar(255) NOT NULL,
    QFHZH varchar(255) NOT NULL,
    FKQX int NOT NULL DEFAULT 1,
    je numeric(13,2) NOT NULL,
    PJLX char(1) NOT NULL DEFAULT '',
    JFKm varchar(255) NOT NULL,
    Dfkm varchar(255) NOT NULL,
    Dfrq char(10) NOT NULL,
    BMDM char(16) NULL,
    YWY char(16) NULL,
    ZY varchar(100) NULL,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL,
    Shr char(8) NULL,
    Zt char(1) NOT NULL DEFAULT '0',
    ll numeric(6,4) NOT NULL DEFAULT 0,
    Dz char(1) NOT NULL DEFAULT '0',
    BsID int NOT NULL DEFAULT 0,
    txID int NOT NULL DEFAULT 0,
    jxID int NOT NULL DEFAULT 0,
    BPType char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_CM_yhbp PRIMARY KEY CLUSTERED (NDQJ, sflx, DJBH)
)

CREATE TABLE CM_Yhdzd (
    kmdm zw_kmdm NOT NULL,
    dzdbh char(12) NOT NULL,
    xh int NOT NULL,
    pzrq zw_date NOT NULL,
    zy varchar(100) NULL,
    yspz char(16) NOT NULL,
    jd char(2) NOT NULL,
    je float NOT NULL,
    bz zw_mark NOT NULL,
    CONSTRAINT PK_CM_Yhdzd PRIMARY KEY CLUSTERED (dzdbh, kmdm, xh)
)

CREATE TABLE cm_yhhp (
    NDQJ char(6) NOT NULL,
    sflx char(1) NOT NULL,
    DJBH int NOT NULL,
    YHMC varchar(255) NOT NULL,
    Hphm varchar(255) NOT NULL,
    Qfrq char(10) NOT NULL,
    Dfdd varchar(255) NOT NULL,
    Dfh varchar(255) NOT NULL,
    Dfhhh varchar(255) NOT NULL,
    Skr varchar(255) NOT NULL,
    SkrZh varchar(255) NOT NULL,
    je numeric(13,2) NOT NULL,
    sjjsje numeric(13,2) NOT NULL,
    hkr varchar(255) NOT NULL,
    hkrZh varchar(255) NOT NULL,
    Qfh varchar(255) NOT NULL,
    Qfhhh varchar(255) NOT NULL,
    hkyt varchar(255) NOT NULL,
    dyje numeric(13,2) NOT NULL,
    JFKm varchar(255) NOT NULL,
    Dfkm varchar(255) NOT NULL,
    BMDM char(16) NULL,
    YWY char(16) NULL,
    ZY varchar(100) NULL,
    ll numeric(6,4) NOT NULL DEFAULT 0,
    Dz char(1) NOT NULL DEFAULT '0',
    BsID int NOT NULL DEFAULT 0,
    txID int NOT NULL DEFAULT 0,
    jxID int NOT NULL DEFAULT 0,
    Dfrq char(10) NOT NULL,
    SGPZ char(16) NULL,
    Pzh char(11) NULL,
    Zdr char(8) NOT NULL,
    Shr char(8) NULL,
    Zt char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_cm_yhhp PRIMARY KEY CLUSTERED (NDQJ, sflx, DJBH)
)

CREATE TABLE CM_YHRJZ (
    Ndqj char(6) NOT NULL,
    DYXH int NOT NULL,
    kmdm char(16) NOT NULL,
    YHZH char(100) NULL,
    DFKM varchar(16) NULL,
    Hbdm char(4) NULL DEFAULT '',
    DJBH int NULL DEFAULT 0,
    JSFS char(30) NULL,
    JSH char(10) NULL,
    PZRq char(8) NOT NULL,
    ZY varchar(100) NOT NULL,
    JD char(2) NOT NULL,
    JE float NOT NULL DEFAULT 0,
    ZBBJE float NOT NULL DEFAULT 0,
    bz char(1) NULL DEFAULT ''
)

CREATE TABLE Cm_YHZH (
    zh zw_kmdm NOT NULL,
    yhye float NOT NULL DEFAULT 0,
    bcye float NOT NULL DEFAULT 0,
    yjje float NOT NULL DEFAULT 0,
    ydje float NOT NULL DEFAULT 0,
    bjje float NOT NULL DEFAULT 0,
    bdje float NOT NULL DEFAULT 0,
    kmmc varchar(40) NULL,
    rq zw_date NOT NULL
)

CREATE TABLE CM_YHZL (
    KMDM char(16) NOT NULL,
    YHMC varchar(80) NOT NULL,
    YHZH char(25) NOT NULL,
    KHRQ char(8) NULL,
    Hbdm char(4) NOT NULL DEFAULT ' ',
    CKLX char(16) NULL,
    Syzt char(1) NOT NULL DEFAULT '1',
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ char(8) NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ char(8) NOT NULL DEFAULT '',
    CONSTRAINT PK_CM_YHZL PRIMARY KEY CLUSTERED (KMDM, YHZH)
)

CREATE TABLE CM_zpgz (
    ID int NOT NULL,
    mc varchar(255) NOT NULL,
    zh varchar(255) NOT NULL,
    HBDM varchar(255) NOT NULL,
    ZPtype char(1) NOT NULL,
    ZPhm1 int NOT NULL,
    ZPhm2 int NOT NULL,
    GZRQ char(10) NOT NULL,
    LRR varchar(255) NOT NULL,
    CONSTRAINT PK_CM_zpgz PRIMARY KEY CLUSTERED (ID)
)

CREATE TABLE CM_ZTCS (
    bHookGL bit NOT NULL,
    Qykjqj char(6) NOT NULL,
    Jzr char(8) NOT NULL,
    Jzrq char(8) NOT NULL,
    Closed char(1) NOT NULL
)

CREATE TABLE CM_Pzml (
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kjqj char(6) NOT NULL,
    pzly char(2) NOT NULL DEFAULT '',
    pzh zw_pzh NOT NULL,
    pzrq zw_date NOT NULL,
    fjzs int NOT NULL DEFAULT 0,
    srID int NOT NULL DEFAULT -1,
    sr zw_person NOT NULL DEFAULT '',
    shID int NOT NULL DEFAULT -1,
    sh zw_person NOT NULL DEFAULT '',
    jsr zw_person NOT NULL,
    jzrID int NOT NULL DEFAULT -1,
    jzr zw_person NOT NULL DEFAULT '',
    srrq zw_date NOT NULL,
    shrq zw_date NOT NULL,
    jzrq zw_date NOT NULL,
    pzhzkmdy char(1) NULL,
    pzhzbz varchar(20) NULL,
    zt tinyint NOT NULL DEFAULT 0,
    pzzy varchar(50) NULL DEFAULT '',
    pzje float NULL DEFAULT 0,
    CN varchar(10) NULL,
    BZ varchar(20) NULL,
    CONSTRAINT PK_CM_Pzml PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh)
)

CREATE TABLE CM_Pznr (
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kjqj char(6) NOT NULL,
    pzly char(2) NOT NULL,
    pzh zw_pzh NOT NULL,
    flh smallint NOT NULL DEFAULT 0,
    zy varchar(100) NULL,
    kmdm zw_kmdm NOT NULL,
    wbdm zw_wbdm NOT NULL,
    hl float NOT NULL DEFAULT 1,
    jdbz char(2) NOT NULL DEFAULT '借',
    wbje float NOT NULL DEFAULT 0,
    je float NOT NULL DEFAULT 0,
    spz char(16) NULL,
    wldrq char(8) NULL,
    sl float NOT NULL DEFAULT 0,
    dj float NOT NULL DEFAULT 0,
    bmdm zw_bmdm NOT NULL DEFAULT '',
    wldm zw_dwdm NOT NULL DEFAULT '',
    xmdm zw_xmdm NOT NULL DEFAULT '',
    fzsm1 varchar(30) NULL,
    fzsm2 varchar(30) NULL,
    fzsm3 varchar(30) NULL,
    fzsm4 varchar(30) NULL,
    fzsm5 varchar(30) NULL,
    fzsm6 varchar(30) NULL,
    fzsm7 varchar(30) NULL,
    fzsm8 varchar(30) NULL,
    fzsm9 varchar(30) NULL,
    CONSTRAINT PK_CM_Pznr PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh, flh)
)

IF OBJECT_ID('CM_GL_kmxzlx') IS NULL
BEGIN
CREATE TABLE CM_GL_kmxzlx (
    lxdm char(1) NOT NULL,
    lxmc char(20) NOT NULL DEFAULT '',
    CONSTRAINT PK_CM_GL_kmxzlx PRIMARY KEY CLUSTERED (lxdm)
)
END

IF NOT EXISTS (SELECT * FROM CM_GL_kmxzlx WHERE lxdm = '1')
    INSERT INTO CM_GL_kmxzlx (lxdm, lxmc) VALUES ('1', '资产类')
IF NOT EXISTS (SELECT * FROM CM_GL_kmxzlx WHERE lxdm = '2')
    INSERT INTO CM_GL_kmxzlx (lxdm, lxmc) VALUES ('2', '负债类')
IF NOT EXISTS (SELECT * FROM CM_GL_kmxzlx WHERE lxdm = '3')
    INSERT INTO CM_GL_kmxzlx (lxdm, lxmc) VALUES ('3', '权益类')
IF NOT EXISTS (SELECT * FROM CM_GL_kmxzlx WHERE lxdm = '4')
    INSERT INTO CM_GL_kmxzlx (lxdm, lxmc) VALUES ('4', '成本类')
IF NOT EXISTS (SELECT * FROM CM_GL_kmxzlx WHERE lxdm = '5')
    INSERT INTO CM_GL_kmxzlx (lxdm, lxmc) VALUES ('5', '损益类')

ALTER TABLE CM_ZTCS ADD JCDZ char(1) NOT NULL DEFAULT '0'
