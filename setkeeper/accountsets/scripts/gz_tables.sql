-- The payroll tables of an account set. One batch in one transaction. Widths agree where one
-- value stands in several tables: an employee's name char(40), post char(24), education
-- char(12), tax method char(2) and account char(40) wherever they stand.

BEGIN TRANSACTION

CREATE TABLE GZ_Ftlx (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    ftlxdm smallint NOT NULL,
    ftlx char(30) NOT NULL,
    gzze varchar(255) NULL,
    tqbl numeric(6,4) NOT NULL,
    CONSTRAINT PK_GZ_ftlx PRIMARY KEY CLUSTERED (gsdm, lbdm, ftlxdm)
)

CREATE TABLE GZ_Grsds (
    gsdm char(12) NOT NULL DEFAULT ' ',
    jc smallint NOT NULL,
    xx int NULL,
    sx int NULL,
    js int NULL DEFAULT 0,
    fjf int NULL DEFAULT 0,
    sl numeric(8,5) NOT NULL,
    kcs numeric(10,2) NOT NULL,
    CONSTRAINT PK_GZ_jc PRIMARY KEY CLUSTERED (gsdm, jc)
)

CREATE TABLE GZ_Gz (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ffnd char(4) NOT NULL,
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    bmdm char(12) NOT NULL,
    bmmc char(30) NULL,
    lxdm char(12) NOT NULL,
    lxmc char(30) NOT NULL,
    zydm char(20) NOT NULL,
    zyxm char(40) NOT NULL,
    jsff char(2) NULL,
    yhdm char(20) NULL,
    grzh char(40) NULL,
    ffDate char(8) NOT NULL,
    ffcs smallint NOT NULL,
    jbgz numeric(12,2) NOT NULL DEFAULT 0,
    gwgz numeric(12,2) NOT NULL DEFAULT 0,
    glgz numeric(12,2) NOT NULL DEFAULT 0,
    flf numeric(12,2) NOT NULL DEFAULT 0,
    fsbt numeric(12,2) NOT NULL DEFAULT 0,
    jb numeric(12,2) NOT NULL DEFAULT 0,
    jj numeric(12,2) NOT NULL DEFAULT 0,
    sjts numeric(4,1) NOT NULL DEFAULT 0,
    sjkk numeric(12,2) NOT NULL DEFAULT 0,
    bjts numeric(4,1) NOT NULL DEFAULT 0,
    bjkk numeric(12,2) NOT NULL DEFAULT 0,
    gwjt numeric(12,2) NOT NULL DEFAULT 0,
    xlf numeric(12,2) NOT NULL DEFAULT 0,
    jbf numeric(12,2) NOT NULL DEFAULT 0,
    shbz numeric(12,2) NOT NULL DEFAULT 0,
    yfhj numeric(12,2) NOT NULL DEFAULT 0,
    kkhj numeric(12,2) NOT NULL DEFAULT 0,
    sfhj numeric(12,2) NOT NULL DEFAULT 0,
    bykl numeric(5,2) NOT NULL DEFAULT 0,
    sycl numeric(5,2) NOT NULL DEFAULT 0,
    grsds numeric(12,2) NOT NULL DEFAULT 0,
    sfzh char(18) NOT NULL DEFAULT '',
    zc char(24) NULL,
    zw char(24) NULL,
    yskmdm char(24) NOT NULL DEFAULT '',
    yskmmc char(50) NOT NULL DEFAULT '',
    DZKDM char(12) NOT NULL DEFAULT '',
    DZKMC varchar(30) NOT NULL DEFAULT '',
    CONSTRAINT PK_GZ_GZ PRIMARY KEY CLUSTERED (ffnd, lbdm, ffcs, zydm, gsdm)
)
CREATE INDEX i_GZ_GZ ON GZ_Gz (ffnd, lbdm, ffcs, bmdm, gsdm)

CREATE TABLE GZ_Gzft (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    ftlx char(30) NOT NULL,
    bmdm char(12) NOT NULL,
    lxdm char(12) NOT NULL,
    jtjs numeric(16,2) NULL DEFAULT 0,
    tqbl numeric(5,3) NULL DEFAULT 0,
    tqe numeric(16,2) NULL DEFAULT 0,
    jfkm char(16) NULL DEFAULT '',
    dfkm char(16) NULL DEFAULT '',
    yft char(1) NOT NULL DEFAULT '0',
    ybpz char(1) NOT NULL DEFAULT '0',
    pzh char(10) NULL,
    kjqj char(6) NULL,
    CONSTRAINT PK_GZ_Gzft PRIMARY KEY CLUSTERED (gsdm, lbdm, ftlx, bmdm, lxdm)
)

CREATE TABLE GZ_Ztcs (
    qyrq char(8) NULL,
    zglxfj char(20) NULL,
    pzlxdm char(4) NULL DEFAULT 'ZZ',
    pzlxmc char(4) NULL DEFAULT '转账',
    BBLX char(1) NULL DEFAULT 'H'
)

CREATE TABLE GZ_Gzlb (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    state char(1) NOT NULL DEFAULT '0',
    jlrq char(8) NOT NULL,
    ggrq char(8) NULL DEFAULT '',
    jlr char(20) NOT NULL,
    ggr char(20) NULL,
    hzbz char(1) NOT NULL DEFAULT '1',
    CONSTRAINT PK_GZ_Gzlb PRIMARY KEY CLUSTERED (gsdm, lbdm)
)

CREATE TABLE GZ_Zyxxbd (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    bmdm char(12) NOT NULL,
    bmmc char(30) NOT NULL,
    lxdm char(12) NOT NULL,
    lxmc char(30) NOT NULL,
    zydm char(20) NOT NULL,
    zyxm char(40) NULL,
    xb char(2) NOT NULL DEFAULT '男',
    zw char(24) NULL,
    zc char(20) NULL,
    xl char(12) NULL,
    mz char(20) NULL,
    gl smallint NOT NULL DEFAULT 0,
    dzrq char(8) NULL,
    jsff char(2) NOT NULL DEFAULT '1',
    gztf char(2) NOT NULL DEFAULT '否',
    dfyhdm char(20) NULL,
    dfyhmc char(30) NULL,
    grzh char(40) NULL,
    yskmdm varchar(24) NOT NULL DEFAULT '',
    yskmmc varchar(50) NOT NULL DEFAULT '',
    bdsj datetime NULL,
    bdlx char(4) NOT NULL,
    CONSTRAINT PK_GZ_Zyxxbd PRIMARY KEY CLUSTERED (gsdm, lbdm, zydm)
)

CREATE TABLE GZ_Month (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    jzdate char(8) NOT NULL,
    jzcs smallint NOT NULL DEFAULT 1,
    jzbz char(1) NOT NULL DEFAULT '0',
    klbz char(1) NOT NULL DEFAULT '0',
    ykl char(1) NOT NULL DEFAULT '0',
    klsz char(1) NULL DEFAULT 'J',
    yhdf char(1) NULL DEFAULT '1',
    ksbz char(1) NOT NULL DEFAULT '0',
    pzbz char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_GZ_Month PRIMARY KEY CLUSTERED (gsdm, lbdm, jzcs, jzdate)
)

CREATE TABLE GZ_Yh (
    gsdm char(12) NOT NULL DEFAULT ' ',
    yhdm char(20) NOT NULL,
    yhname char(30) NOT NULL,
    FixWidth char(1) NULL,
    bwf char(2) NULL,
    fgf char(1) NULL,
    xmyh char(1) NULL,
    fjxx varchar(100) NULL,
    hang char(1) NULL,
    CONSTRAINT PK_GZ_Yh PRIMARY KEY CLUSTERED (gsdm, yhdm)
)

CREATE TABLE GZ_Yhdata (
    gsdm char(12) NOT NULL DEFAULT ' ',
    yhdm char(20) NOT NULL,
    yhname char(30) NOT NULL,
    data char(8) NOT NULL,
    DataType char(1) NULL DEFAULT 'S',
    DataLen smallint NULL DEFAULT 1,
    dataDec smallint NULL DEFAULT 0,
    foreData char(16) NULL,
    afterData char(16) NULL,
    BackData char(16) NULL,
    CONSTRAINT PK_GZ_Yhdata PRIMARY KEY CLUSTERED (gsdm, yhdm, data)
)

CREATE TABLE GZ_Ysgzx (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    gzdm int NOT NULL,
    name char(20) NOT NULL,
    FieldName char(8) NOT NULL,
    FieldType char(1) NOT NULL DEFAULT 'N',
    FieldLen int NULL DEFAULT 0,
    FieldDec int NULL DEFAULT 0,
    gd char(1) NOT NULL DEFAULT '0',
    jcx char(1) NOT NULL DEFAULT '0',
    sdsx char(1) NOT NULL DEFAULT '0',
    gs text NOT NULL,
    jssx smallint NOT NULL DEFAULT 0,
    ysy char(1) NOT NULL DEFAULT '0',
    wbdm char(4) NULL,
    CONSTRAINT PK_GZ_Ysgzx PRIMARY KEY CLUSTERED (gsdm, lbdm, gzdm)
)

CREATE TABLE GZ_Zylx (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lxdm char(12) NOT NULL,
    lxmc char(30) NOT NULL,
    lxmx char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_GZ_Zylx PRIMARY KEY CLUSTERED (gsdm, lxdm)
)

CREATE TABLE GZ_Zyxx (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    bmdm char(12) NOT NULL,
    bmmc char(30) NOT NULL,
    lxdm char(12) NOT NULL,
    lxmc char(30) NOT NULL,
    zydm char(20) NOT NULL,
    zyxm char(40) NOT NULL,
    xb char(2) NOT NULL DEFAULT '男',
    zjm char(4) NOT NULL,
    zw char(24) NULL,
    zc char(20) NULL,
    xl char(12) NULL,
    mz char(20) NULL,
    gl smallint NOT NULL DEFAULT 0,
    dzrq char(8) NULL,
    jsff char(2) NOT NULL DEFAULT '1',
    gztf char(2) NOT NULL DEFAULT '否',
    dfyhdm char(20) NULL,
    dfyhmc char(30) NULL,
    sfzh char(18) NOT NULL DEFAULT '',
    yskmdm char(24) NOT NULL DEFAULT '',
    yskmmc char(50) NOT NULL DEFAULT '',
    DZKDM char(12) NOT NULL DEFAULT '',
    DZKMC varchar(30) NOT NULL DEFAULT '',
    grzh char(40) NULL,
    zyzp image NULL,
    CONSTRAINT PK_GZ_Zyxx PRIMARY KEY CLUSTERED (gsdm, lbdm, zydm)
)

CREATE TABLE GZ_ZdyzbXX (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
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
    CONSTRAINT PK_GZ_ZdyzbXX PRIMARY KEY CLUSTERED (gsdm, lbdm, zbdm, ColNo)
)

CREATE TABLE GZ_Tables (
    bdm smallint NOT NULL DEFAULT 0,
    bywm char(25) NOT NULL,
    bzwm char(30) NOT NULL,
    bz varchar(50) NULL,
    CONSTRAINT PK_GZ_Tables PRIMARY KEY CLUSTERED (bdm)
)

CREATE TABLE GZ_Zdyzbs (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    zbdm smallint NOT NULL,
    zbmc char(40) NOT NULL,
    zbpt char(40) NOT NULL,
    Expwhere varchar(100) NULL,
    CONSTRAINT PK_GZ_Zdyzbs PRIMARY KEY CLUSTERED (gsdm, lbdm, zbdm)
)

CREATE TABLE GZ_BColumns (
    bdm smallint NOT NULL,
    Lywm char(25) NOT NULL,
    Lzwm char(30) NOT NULL,
    DataType char(1) NOT NULL,
    bz varchar(50) NULL,
    CONSTRAINT PK_GZ_BColumns PRIMARY KEY CLUSTERED (bdm, Lywm)
)

CREATE TABLE GZ_Gsname (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    gsName char(10) NOT NULL DEFAULT ' ',
    gzdm int NOT NULL,
    gs text NOT NULL,
    jssx smallint NOT NULL DEFAULT 0,
    defaultGS char(1) NOT NULL,
    CONSTRAINT PK_GZ_Gsname PRIMARY KEY CLUSTERED (gsdm, lbdm, gsName, gzdm)
)

CREATE TABLE GZ_PARAMS (
    param char(4) NOT NULL,
    value char(20) NULL
)

CREATE TABLE GZ_BMGZXMSZ (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    bmdm char(12) NOT NULL,
    gzdm int NOT NULL,
    CONSTRAINT PK_GZ_BMGZXMSZ PRIMARY KEY CLUSTERED (gsdm, lbdm, bmdm, gzdm)
)

CREATE TABLE GZ_GZTFPZSC (
    gsdm char(12) NOT NULL DEFAULT ' ',
    lbdm char(2) NOT NULL,
    ffnd char(4) NOT NULL,
    ffcs smallint NOT NULL,
    name char(20) NOT NULL,
    FieldName char(8) NOT NULL,
    je numeric(16,2) NULL DEFAULT 0,
    jfkm char(16) NULL DEFAULT '',
    dfkm char(16) NULL DEFAULT '',
    ybpz char(1) NOT NULL DEFAULT '0',
    pzh char(10) NULL,
    bmdm char(12) NOT NULL DEFAULT '',
    DBName char(6) NOT NULL DEFAULT '',
    CONSTRAINT PK_GZ_GZTFPZSC PRIMARY KEY CLUSTERED (gsdm, lbdm, ffnd, ffcs, FieldName, bmdm, DBName)
)

CREATE TABLE GZ_GzSH (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ffnd char(4) NOT NULL,
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    bmdm char(12) NOT NULL,
    bmmc char(30) NULL,
    yskmdm char(24) NOT NULL DEFAULT ' ',
    yskmmc char(50) NOT NULL DEFAULT ' ',
    zw char(24) NULL,
    zc char(24) NULL,
    sfzh char(18) NOT NULL DEFAULT '',
    DZKDM char(12) NOT NULL DEFAULT '',
    DZKMC varchar(30) NOT NULL DEFAULT '',
    lxdm char(12) NOT NULL,
    lxmc char(30) NOT NULL,
    zydm char(20) NOT NULL,
    zyxm char(40) NOT NULL,
    jsff char(2) NULL,
    yhdm char(20) NULL,
    grzh char(40) NULL,
    ffDate char(8) NOT NULL,
    ffcs smallint NOT NULL,
    jbgz numeric(12,2) NOT NULL DEFAULT 0,
    gwgz numeric(12,2) NOT NULL DEFAULT 0,
    glgz numeric(12,2) NOT NULL DEFAULT 0,
    flf numeric(12,2) NOT NULL DEFAULT 0,
    fsbt numeric(12,2) NOT NULL DEFAULT 0,
    jb numeric(12,2) NOT NULL DEFAULT 0,
    jj numeric(12,2) NOT NULL DEFAULT 0,
    sjts numeric(4,1) NOT NULL DEFAULT 0,
    sjkk numeric(12,2) NOT NULL DEFAULT 0,
    bjts numeric(4,1) NOT NULL DEFAULT 0,
    bjkk numeric(12,2) NOT NULL DEFAULT 0,
    gwjt numeric(12,2) NOT NULL DEFAULT 0,
    xlf numeric(12,2) NOT NULL DEFAULT 0,
    jbf numeric(12,2) NOT NULL DEFAULT 0,
    shbz numeric(12,2) NOT NULL DEFAULT 0,
    yfhj numeric(12,2) NOT NULL DEFAULT 0,
    kkhj numeric(12,2) NOT NULL DEFAULT 0,
    sfhj numeric(12,2) NOT NULL DEFAULT 0,
    bykl numeric(5,2) NOT NULL DEFAULT 0,
    sycl numeric(5,2) NOT NULL DEFAULT 0,
    grsds numeric(12,2) NOT NULL DEFAULT 0,
    Shbj char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_GZ_GZSH PRIMARY KEY CLUSTERED (gsdm, ffnd, lbdm, zydm, ffcs)
)
CREATE INDEX i_GZ_GZSH ON GZ_GzSH (gsdm, ffnd, lbdm, bmdm, zydm, ffDate)
CREATE UNIQUE INDEX i_GZ_GZZYSH ON GZ_GzSH (gsdm, ffnd, lbdm, zydm, ffcs)

CREATE TABLE GZ_SHJG1 (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ffnd char(4) NOT NULL,
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    bmdm char(12) NOT NULL,
    bmmc char(30) NULL,
    zydm char(20) NOT NULL,
    zyxm char(40) NOT NULL,
    ffcs smallint NOT NULL,
    cwx char(10) NOT NULL,
    cwdm char(2) NOT NULL,
    CONSTRAINT PK_GZ_SHJG1 PRIMARY KEY CLUSTERED (gsdm, ffnd, lbdm, bmdm, zydm, ffcs, cwx, cwdm)
)

CREATE TABLE GZ_SHJG2 (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ffnd char(4) NOT NULL,
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    bmdm char(12) NOT NULL,
    bmmc char(30) NULL,
    zydm char(20) NOT NULL,
    zyxm char(40) NOT NULL,
    ffcs smallint NOT NULL,
    bhx char(10) NOT NULL,
    OldVal numeric(12,2) NOT NULL DEFAULT 0,
    Value numeric(12,2) NOT NULL DEFAULT 0,
    bhl numeric(12,2) NOT NULL DEFAULT 0,
    CONSTRAINT PK_GZ_SHJG2 PRIMARY KEY CLUSTERED (gsdm, ffnd, lbdm, bmdm, zydm, ffcs, bhx)
)

CREATE TABLE GZ_SHJG3 (
    gsdm char(12) NOT NULL DEFAULT ' ',
    ffnd char(4) NOT NULL,
    lbdm char(2) NOT NULL,
    lbmc char(40) NOT NULL,
    bmdm char(12) NOT NULL,
    bmmc char(30) NULL,
    zydm char(20) NOT NULL,
    zyxm char(40) NOT NULL,
    ffcs smallint NOT NULL,
    bhlx char(1) NULL,
    CONSTRAINT PK_GZ_SHJG3 PRIMARY KEY CLUSTERED (gsdm, ffnd, lbdm, bmdm, zydm, ffcs)
)

COMMIT TRANSACTION
