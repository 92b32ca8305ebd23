-- The fixed-asset tables of an account set, and the report tables that several modules share
-- (created only when the set does not have them yet). One batch in one transaction. Widths
-- agree with the tables the values come from: asset codes char(40) wherever they stand,
-- operator names char(10) like GL_Czy.name, department names char(30) like PubBmxx.bmmc,
-- account names char(40) like GL_Kmxx.kmmc, account codes char(16) like GL_Kmxx.kmdm.
-- FA_Kp ends with the impairment reserve jzzbj, which the depreciation of impaired cards reads.

BEGIN TRANSACTION

CREATE TABLE FA_Bdd (
    gsdm char(12) NOT NULL DEFAULT ' ',
    bddbh int NOT NULL,
    gddm char(40) NOT NULL,
    bdlx char(1) NOT NULL,
    djh char(12) NULL,
    bdqnr char(40) NOT NULL,
    bdhnr char(40) NOT NULL,
    bmyy char(50) NULL,
    bdrq char(8) NOT NULL,
    hbmc char(8) NULL,
    hl numeric(16,5) NULL DEFAULT 0,
    bz char(24) NULL,
    jsr char(10) NOT NULL,
    bzpz char(1) NOT NULL,
    pzrq char(8) NULL,
    pzh char(10) NULL,
    ysh char(1) NOT NULL,
    sxr char(10) NULL,
    CONSTRAINT PK_FA_Bdd PRIMARY KEY CLUSTERED (gsdm, bddbh)
)
CREATE INDEX FA_Bdd_Kpbh ON FA_Bdd (gsdm, gddm)
CREATE INDEX i_FA_Bdd_bdlx ON FA_Bdd (bdlx)
CREATE INDEX i_FA_Bdd_bdrq ON FA_Bdd (bdrq)

CREATE TABLE FA_Bmzj (
    gsdm char(12) NOT NULL DEFAULT ' ',
    bmdm char(12) NOT NULL,
    kmdm char(16) NULL,
    kmmc char(40) NULL,
    CONSTRAINT PK_Fa_Bmjz PRIMARY KEY CLUSTERED (gsdm, bmdm)
)

CREATE TABLE FA_Fssb (
    gsdm char(12) NOT NULL DEFAULT ' ',
    gddm char(40) NOT NULL,
    sbbh int NOT NULL,
    sbh char(20) NULL,
    sbmc char(40) NOT NULL,
    ggxh char(20) NULL,
    dw char(5) NULL,
    sl int NULL DEFAULT 0,
    zz numeric(16,2) NULL DEFAULT 0,
    syrq char(8) NULL,
    CONSTRAINT PK_Fssb_Kpbh PRIMARY KEY CLUSTERED (gsdm, gddm, sbbh)
)

CREATE TABLE FA_Gdlb (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(40) NOT NULL,
    lbmc char(50) NOT NULL,
    yjnx int NULL,
    cjl float NULL DEFAULT 0,
    jldw char(6) NULL,
    jtss char(1) NULL,
    zjff smallint NOT NULL,
    kpys smallint NULL,
    CONSTRAINT PK_FA_Gdlb PRIMARY KEY CLUSTERED (gsdm, lbdm)
)

CREATE TABLE FA_Gzl (
    gsdm char(12) NOT NULL DEFAULT ' ',
    gddm char(40) NOT NULL,
    gzdw char(8) NULL,
    kjnd char(4) NOT NULL,
    gzl01 numeric(16,2) NULL DEFAULT 0,
    gzl02 numeric(16,2) NULL DEFAULT 0,
    gzl03 numeric(16,2) NULL DEFAULT 0,
    gzl04 numeric(16,2) NULL DEFAULT 0,
    gzl05 numeric(16,2) NULL DEFAULT 0,
    gzl06 numeric(16,2) NULL DEFAULT 0,
    gzl07 numeric(16,2) NULL DEFAULT 0,
    gzl08 numeric(16,2) NULL DEFAULT 0,
    gzl09 numeric(16,2) NULL DEFAULT 0,
    gzl10 numeric(16,2) NULL DEFAULT 0,
    gzl11 numeric(16,2) NULL DEFAULT 0,
    gzl12 numeric(16,2) NULL DEFAULT 0,
    CONSTRAINT PK_FA_Gzl PRIMARY KEY CLUSTERED (gsdm, gddm, kjnd)
)

CREATE TABLE FA_Kp (
    gsdm char(12) NOT NULL DEFAULT ' ',
    kpbh int NOT NULL,
    gddm char(40) NOT NULL,
    lbdm char(40) NOT NULL,
    lbmc char(50) NOT NULL,
    gdmc char(50) NOT NULL,
    zjkmdm char(16) NULL,
    yzx char(1) NOT NULL DEFAULT '0',
    gdgg char(16) NULL,
    bcdd char(20) NULL,
    ljgzl numeric(16,2) NULL DEFAULT 0,
    gzzl numeric(16,2) NULL DEFAULT 0,
    gzldw char(8) NULL,
    gddj char(10) NULL,
    yz numeric(16,2) NOT NULL DEFAULT 0,
    gdsl numeric(16,5) NULL DEFAULT 1,
    yzjl float NULL DEFAULT 0,
    yzje numeric(16,2) NULL DEFAULT 0,
    jcz numeric(16,2) NULL DEFAULT 0,
    jz numeric(16,2) NULL DEFAULT 0,
    jczl float NULL DEFAULT 0,
    yjql numeric(16,2) NULL DEFAULT 0,
    cgzz numeric(16,2) NULL DEFAULT 0,
    ljzj numeric(16,2) NULL DEFAULT 0,
    gddw char(6) NULL,
    ksrq char(8) NULL,
    yynx int NULL DEFAULT 0,
    yjnx int NULL DEFAULT 0,
    zjff smallint NOT NULL,
    zjly char(20) NULL,
    hbdw char(8) NULL,
    yyyf smallint NOT NULL DEFAULT 0,
    bmdm char(12) NOT NULL DEFAULT '',
    bmmc char(30) NOT NULL DEFAULT '',
    sybmdm char(12) NOT NULL DEFAULT '',
    sybm char(30) NOT NULL DEFAULT '',
    jzmj numeric(16,2) NULL DEFAULT 0,
    jzs integer NULL DEFAULT 0,
    djgl numeric(16,2) NULL DEFAULT 0,
    zzcj char(30) NULL,
    ccrq char(8) NULL,
    cpzh char(20) NULL,
    xmmc char(26) NULL,
    zkdm char(4) NOT NULL DEFAULT '',
    zkmc char(24) NOT NULL DEFAULT '',
    jsfs char(24) NULL DEFAULT '',
    zjfs char(24) NULL DEFAULT '',
    lrr char(10) NOT NULL,
    lrrq char(8) NOT NULL,
    bzpz char(1) NOT NULL,
    pzh char(10) NULL,
    ysh char(1) NOT NULL,
    shr char(10) NULL,
    zxr char(10) NULL,
    zxrq char(8) NULL,
    jzzbj numeric(16,2) NULL DEFAULT 0,
    CONSTRAINT PK_FA_Kp PRIMARY KEY CLUSTERED (gsdm, kpbh)
)
CREATE INDEX i_FA_Kp_Gdmc ON FA_Kp (gsdm, gdmc)
CREATE UNIQUE INDEX ix_FA_Kp_Gddm ON FA_Kp (gsdm, gddm)
CREATE INDEX i_FA_Kp_Ksrq ON FA_Kp (ksrq)
CREATE INDEX i_FA_Kp_lrrq ON FA_Kp (lrrq)
CREATE INDEX i_FA_Kp_bmdm ON FA_Kp (bmdm)
CREATE INDEX i_FA_Kp_zkdm ON FA_Kp (zkdm)
CREATE INDEX i_FA_Kp_zjfs ON FA_Kp (zjfs)
CREATE INDEX i_FA_Kp_jsfs ON FA_Kp (jsfs)
CREATE INDEX i_FA_Kp_sybmdm ON FA_Kp (sybmdm)

CREATE TABLE FA_KpBak (
    gsdm char(12) NOT NULL DEFAULT ' ',
    kpbh int NOT NULL,
    gddm char(40) NOT NULL,
    lbdm char(40) NOT NULL,
    lbmc char(50) NOT NULL,
    gdmc char(50) NOT NULL,
    zjkmdm char(16) NULL,
    yzx char(1) NOT NULL DEFAULT '0',
    gdgg char(16) NULL,
    bcdd char(20) NULL,
    ljgzl numeric(16,2) NULL DEFAULT 0,
    gzzl numeric(16,2) NULL DEFAULT 0,
    gzldw char(8) NULL,
    gddj char(10) NULL,
    yz numeric(16,2) NOT NULL DEFAULT 0,
    gdsl numeric(16,5) NULL DEFAULT 1,
    yzjl float NULL DEFAULT 0,
    yzje numeric(16,2) NULL DEFAULT 0,
    jcz numeric(16,2) NULL DEFAULT 0,
    jz numeric(16,2) NULL DEFAULT 0,
    jczl float NULL DEFAULT 0,
    yjql numeric(16,2) NULL DEFAULT 0,
    cgzz numeric(16,2) NULL DEFAULT 0,
    ljzj numeric(16,2) NULL DEFAULT 0,
    gddw char(6) NULL,
    ksrq char(8) NULL,
    yynx int NULL DEFAULT 0,
    yjnx int NULL DEFAULT 0,
    zjff smallint NOT NULL,
    zjly char(20) NULL,
    hbdw char(8) NULL,
    yyyf smallint NOT NULL DEFAULT 0,
    bmdm char(12) NOT NULL DEFAULT '',
    bmmc char(30) NOT NULL DEFAULT '',
    sybmdm char(12) NOT NULL DEFAULT '',
    sybm char(30) NOT NULL DEFAULT '',
    jzmj numeric(16,2) NULL DEFAULT 0,
    jzs integer NULL DEFAULT 0,
    djgl numeric(16,2) NULL DEFAULT 0,
    zzcj char(30) NULL,
    ccrq char(8) NULL,
    cpzh char(20) NULL,
    xmmc char(26) NULL,
    zkdm char(4) NOT NULL DEFAULT '',
    zkmc char(24) NOT NULL DEFAULT '',
    jsfs char(24) NULL DEFAULT '',
    zjfs char(24) NULL DEFAULT '',
    lrr char(10) NOT NULL,
    lrrq char(8) NOT NULL,
    bzpz char(1) NOT NULL,
    pzh char(10) NULL,
    ysh char(1) NOT NULL,
    shr char(10) NULL,
    zxr char(10) NULL,
    zxrq char(8) NULL,
    jzzbj numeric(16,2) NULL DEFAULT 0,
    CONSTRAINT PK_FA_KpBak PRIMARY KEY CLUSTERED (gsdm, kpbh)
)

CREATE TABLE FA_Kpjg (
    gsdm char(12) NOT NULL DEFAULT ' ',
    name char(16) NOT NULL,
    xmdm int NOT NULL,
    FName char(10) NOT NULL,
    FType char(1) NOT NULL DEFAULT 'C',
    FLen smallint NULL DEFAULT 0,
    FDec smallint NULL DEFAULT 0,
    gdyn char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_FA_Kpjg PRIMARY KEY CLUSTERED (gsdm, xmdm)
)
CREATE INDEX i_Kpjg_FName ON FA_Kpjg (gsdm, FName)

CREATE TABLE FA_Pz (
    gsdm char(12) NOT NULL DEFAULT ' ',
    pzh char(10) NOT NULL,
    pzrq char(8) NOT NULL,
    fjzs int NULL DEFAULT 0,
    jd char(2) NULL,
    kmdm char(16) NULL,
    dfkm char(30) NULL,
    zy char(30) NULL,
    wb numeric(18,4) NULL DEFAULT 0,
    sl numeric(16,2) NULL DEFAULT 0,
    hl numeric(16,5) NULL DEFAULT 0,
    dj numeric(16,2) NULL DEFAULT 0,
    rmb numeric(16,2) NULL DEFAULT 0,
    yspz char(10) NULL,
    sr char(10) NULL,
    sh char(10) NULL,
    wldm char(12) NULL,
    bmdm char(12) NULL,
    xmdm char(12) NULL,
    zwrq char(8) NULL,
    jsr char(10) NULL,
    CONSTRAINT PK_FA_Pz PRIMARY KEY CLUSTERED (pzh)
)

CREATE TABLE FA_rq (
    gsdm char(12) NOT NULL DEFAULT ' ',
    rq char(8) NOT NULL,
    zjpz char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_FA_Rq PRIMARY KEY CLUSTERED (gsdm, rq)
)

CREATE TABLE FA_Syzk (
    gsdm char(12) NOT NULL DEFAULT ' ',
    zkdm char(4) NOT NULL,
    zkmc char(24) NOT NULL,
    jtzj char(1) NOT NULL DEFAULT '1',
    zdy char(1) NOT NULL DEFAULT '1',
    CONSTRAINT PK_FA_Syzk PRIMARY KEY CLUSTERED (gsdm, zkdm)
)
CREATE INDEX i_FA_Syzk_zkmc ON FA_Syzk (zkmc)

CREATE TABLE FA_Ys (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ysdm smallint NOT NULL,
    xmdm int NOT NULL,
    xmmc char(16) NOT NULL,
    style char(1) NOT NULL DEFAULT '0',
    xleft int NOT NULL,
    xtop int NOT NULL,
    xwidth int NOT NULL,
    xheight int NULL DEFAULT 0,
    xFontName char(30) NOT NULL,
    xFontSize int NULL,
    xFontColor int NULL,
    xFontEffect int NULL DEFAULT 0
)
CREATE CLUSTERED INDEX iX_FA_Ys ON FA_Ys (gsdm, ysdm, xmdm)

CREATE TABLE FA_Yslb (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ysdm smallint NOT NULL,
    ysmc char(20) NOT NULL,
    CONSTRAINT PK_FA_Ysdm PRIMARY KEY CLUSTERED (gsdm, ysdm)
)

CREATE TABLE FA_Zjff (
    gsdm char(12) NOT NULL DEFAULT ' ',
    zjffdm smallint NOT NULL,
    zjffmc char(24) NOT NULL,
    yzjl char(245) NULL,
    yzje char(245) NULL,
    bz char(1) NULL DEFAULT '1',
    CONSTRAINT PK_FA_Zjffdm PRIMARY KEY CLUSTERED (gsdm, zjffdm)
)
CREATE INDEX FA_Zjffmc ON FA_Zjff (zjffmc)

CREATE TABLE FA_Zjfp (
    gsdm char(12) NOT NULL,
    gddm char(40) NOT NULL,
    kjnd char(4) NOT NULL,
    zj01 numeric(16,2) NULL DEFAULT 0,
    zj02 numeric(16,2) NULL DEFAULT 0,
    zj03 numeric(16,2) NULL DEFAULT 0,
    zj04 numeric(16,2) NULL DEFAULT 0,
    zj05 numeric(16,2) NULL DEFAULT 0,
    zj06 numeric(16,2) NULL DEFAULT 0,
    zj07 numeric(16,2) NULL DEFAULT 0,
    zj08 numeric(16,2) NULL DEFAULT 0,
    zj09 numeric(16,2) NULL DEFAULT 0,
    zj10 numeric(16,2) NULL DEFAULT 0,
    zj11 numeric(16,2) NULL DEFAULT 0,
    zj12 numeric(16,2) NULL DEFAULT 0,
    zjl01 float NULL DEFAULT 0,
    zjl02 float NULL DEFAULT 0,
    zjl03 float NULL DEFAULT 0,
    zjl04 float NULL DEFAULT 0,
    zjl05 float NULL DEFAULT 0,
    zjl06 float NULL DEFAULT 0,
    zjl07 float NULL DEFAULT 0,
    zjl08 float NULL DEFAULT 0,
    zjl09 float NULL DEFAULT 0,
    zjl10 float NULL DEFAULT 0,
    zjl11 float NULL DEFAULT 0,
    zjl12 float NULL DEFAULT 0,
    bmmc01 char(30) NULL,
    bmmc02 char(30) NULL,
    bmmc03 char(30) NULL,
    bmmc04 char(30) NULL,
    bmmc05 char(30) NULL,
    bmmc06 char(30) NULL,
    bmmc07 char(30) NULL,
    bmmc08 char(30) NULL,
    bmmc09 char(30) NULL,
    bmmc10 char(30) NULL,
    bmmc11 char(30) NULL,
    bmmc12 char(30) NULL,
    CONSTRAINT PK_FA_Zjfp PRIMARY KEY CLUSTERED (gsdm, gddm, kjnd)
)

CREATE TABLE FA_Zjfs (
    gsdm char(12) NOT NULL DEFAULT ' ',
    zjdm char(4) NOT NULL,
    zjfs char(24) NOT NULL,
    kmdm char(16) NULL,
    kmmc char(40) NULL,
    zdy char(1) NOT NULL DEFAULT '1',
    CONSTRAINT PK_FA_Zjfs PRIMARY KEY CLUSTERED (gsdm, zjdm)
)

CREATE TABLE FA_Ztcs (
    qyrq char(8) NULL,
    gdfj char(20) NULL,
    jtzj char(1) NULL,
    jspz char(1) NULL,
    jzqpz char(1) NULL,
    scnx integer NOT NULL DEFAULT 5,
    gzdzkmdm char(16) NULL,
    zjdzkmdm char(16) NULL,
    gzkmdm char(16) NULL,
    zjkmdm char(16) NULL,
    TZZJ char(1) NOT NULL DEFAULT '1',
    lxbh char(1) NOT NULL DEFAULT '1',
    dzbpjz char(1) NOT NULL DEFAULT '0',
    zjlDec smallint NOT NULL DEFAULT 10,
    CheckSelf char(1) NOT NULL DEFAULT '1',
    pzlxdm char(4) NULL DEFAULT 'ZZ',
    pzlxmc char(4) NULL DEFAULT '转账'
)

CREATE TABLE FA_Ysout (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ysdm smallint NOT NULL,
    xmdm int NOT NULL,
    xmmc char(16) NOT NULL,
    style char(1) NOT NULL DEFAULT '0',
    xleft int NOT NULL,
    xtop int NOT NULL,
    xwidth int NOT NULL,
    xheight int NULL DEFAULT 0,
    xFontName char(30) NOT NULL,
    xFontSize int NULL,
    xFontColor int NULL,
    xFontEffect int NULL DEFAULT 0
)
CREATE CLUSTERED INDEX iX_FA_Ysout ON FA_Ysout (gsdm, ysdm, xmdm)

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
    Sort char(1) NOT NULL DEFAULT '0',
    collect char(1) NOT NULL DEFAULT '0',
    Bxs char(1) NOT NULL DEFAULT '0',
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
    Expwhere varchar(100) NULL,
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
    bz varchar(50) NULL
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

COMMIT TRANSACTION
