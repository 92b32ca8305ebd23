-- General-ledger and shared tables of an account set, with their preset rows. One batch of
-- two transactions: master data, parameters and operators first, then vouchers, balances,
-- budgets, bank reconciliation and ledger formats. Column order is part of the layout: whole
-- rows are copied between tables of equal layout.

BEGIN TRANSACTION

CREATE TABLE GL_kmmxfl (
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kmxz char(1) NOT NULL DEFAULT '1',
    kmmxlb char(2) NOT NULL DEFAULT ' ',
    kmmxlbmc char(20) NOT NULL DEFAULT '1',
    CONSTRAINT PK_GL_kmmxfl PRIMARY KEY CLUSTERED (kmxz, kmmxlb, gsdm)
)
CREATE INDEX i_GL_Kmmxfl_kmmxlbmc ON GL_kmmxfl (kmmxlbmc, gsdm)

CREATE TABLE PubHsdw (
    dwdm char(12) NOT NULL,
    dwmc char(30) NOT NULL DEFAULT '',
    dwqc varchar(60) NULL DEFAULT '',
    gsqc varchar(60) NULL DEFAULT '',
    ywmc varchar(60) NULL,
    txdz varchar(50) NULL,
    yb char(6) NULL,
    lxrxm zw_person NULL,
    tel varchar(20) NULL,
    fax varchar(20) NULL,
    http varchar(60) NULL,
    email varchar(30) NULL,
    cwlxr varchar(20) NULL,
    cwtel varchar(20) NULL,
    cwemail varchar(30) NULL,
    xxlxr varchar(20) NULL,
    xxtel varchar(20) NULL,
    xxemail varchar(30) NULL,
    qgblxr varchar(20) NULL,
    qgbtel varchar(20) NULL,
    qgbemail varchar(30) NULL,
    qysbm varchar(50) NULL,
    zzsh zw_sh NULL,
    yyzh varchar(20) NULL,
    frdbxm zw_person NULL,
    hymc char(20) NOT NULL DEFAULT '',
    jyfw varchar(200) NULL,
    khyh varchar(80) NULL,
    zh zw_yhzh NULL,
    bz varchar(40) NULL,
    CONSTRAINT PK_PubHsdw PRIMARY KEY CLUSTERED (dwdm)
)

CREATE TABLE GL_Jldwxx (
    UnitName zw_unit NOT NULL,
    AliasName char(15) NOT NULL,
    DecLen tinyint NOT NULL DEFAULT 0,
    Type char(4) NULL,
    CONSTRAINT PK_GL_Jldwxx PRIMARY KEY CLUSTERED (UnitName)
)

CREATE TABLE PubBizh (
    wbdm char(4) NOT NULL,
    kmnd char(4) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    wbmc char(8) NOT NULL,
    wbdw char(8) NOT NULL DEFAULT '',
    wbzsfs char(1) NOT NULL DEFAULT '0',
    wbbf char(4) NULL,
    wbxsw smallint NOT NULL DEFAULT 1,
    wbhl1 float NOT NULL DEFAULT 0,
    wbhl2 float NOT NULL DEFAULT 0,
    wbhl3 float NOT NULL DEFAULT 0,
    wbhl4 float NOT NULL DEFAULT 0,
    wbhl5 float NOT NULL DEFAULT 0,
    wbhl6 float NOT NULL DEFAULT 0,
    wbhl7 float NOT NULL DEFAULT 0,
    wbhl8 float NOT NULL DEFAULT 0,
    wbhl9 float NOT NULL DEFAULT 0,
    wbhl10 float NOT NULL DEFAULT 0,
    wbhl11 float NOT NULL DEFAULT 0,
    wbhl12 float NOT NULL DEFAULT 0,
    wbhl13 float NOT NULL DEFAULT 0,
    wbjzhl1 float NOT NULL DEFAULT 0,
    wbjzhl2 float NOT NULL DEFAULT 0,
    wbjzhl3 float NOT NULL DEFAULT 0,
    wbjzhl4 float NOT NULL DEFAULT 0,
    wbjzhl5 float NOT NULL DEFAULT 0,
    wbjzhl6 float NOT NULL DEFAULT 0,
    wbjzhl7 float NOT NULL DEFAULT 0,
    wbjzhl8 float NOT NULL DEFAULT 0,
    wbjzhl9 float NOT NULL DEFAULT 0,
    wbjzhl10 float NOT NULL DEFAULT 0,
    wbjzhl11 float NOT NULL DEFAULT 0,
    wbjzhl12 float NOT NULL DEFAULT 0,
    wbjzhl13 float NOT NULL DEFAULT 0,
    syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    sjly varchar(12) NULL DEFAULT '*',
    sc char(1) NULL DEFAULT 'G',
    CONSTRAINT PK_PubBizh PRIMARY KEY CLUSTERED (wbdm, kmnd, gsdm)
)

CREATE TABLE PubHlb (
    wbdm char(4) NOT NULL,
    hlrq char(8) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    hl float NULL,
    wbxs float NULL,
    bwbxs float NULL,
    CONSTRAINT PK_PubHlb PRIMARY KEY CLUSTERED (wbdm, hlrq, gsdm)
)

CREATE TABLE PubKjqj (
    kjnd char(4) NOT NULL,
    kjqjxh tinyint NOT NULL,
    qsrq zw_date NOT NULL,
    jsrq zw_date NOT NULL,
    jzbz char(1) NOT NULL DEFAULT '0',
    zzqmcl char(1) NOT NULL DEFAULT '0',
    qmpzpc int NOT NULL DEFAULT 0,
    syzt char(1) NOT NULL DEFAULT '0',
    xgzt char(1) DEFAULT '0',
    CONSTRAINT PK_PubKjqj PRIMARY KEY CLUSTERED (kjnd, kjqjxh)
)

CREATE TABLE GL_Kmxx (
    kmdm zw_kmdm NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    zjm char(10) NOT NULL DEFAULT '',
    kmmc char(40) NOT NULL DEFAULT '',
    syzt char(1) NOT NULL DEFAULT '1',
    kmxz char(1) NOT NULL DEFAULT '1',
    kmmxlb char(2) NOT NULL DEFAULT '  ',
    kmmx char(1) NOT NULL DEFAULT '1',
    kmgs char(1) NOT NULL DEFAULT '0',
    kmbz zw_wbdm NULL,
    kmdw zw_unit NULL,
    kmslxsws tinyint NULL,
    kmlb char(1) NOT NULL DEFAULT '0',
    kmhdfx char(1) NOT NULL DEFAULT '0',
    kmsyfx char(1) NOT NULL DEFAULT '0',
    syzcfs char(1) NOT NULL DEFAULT 'Y',
    kmpz zw_mark NOT NULL DEFAULT '0',
    yefx char(1) NOT NULL DEFAULT 'J',
    fzsm varchar(20) NULL DEFAULT '',
    fzhs char(10) NOT NULL DEFAULT '          ',
    jfmax float NULL,
    dfmax float NULL,
    yemax float NULL,
    acc_na char(30) NULL,
    kmjx char(1) NULL,
    kmqx char(30) NULL,
    Jlr_ID smallint NULL DEFAULT -1,
    Jl_RQ zw_date NULL DEFAULT '',
    Xgr_ID smallint NULL DEFAULT -1,
    Xg_RQ zw_date NULL DEFAULT '',
    sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_GL_kmxx PRIMARY KEY CLUSTERED (kmdm, gsdm)
)
CREATE INDEX i_GL_Kmxx_zjm ON GL_Kmxx (zjm, gsdm)

CREATE TABLE GL_Ffkmgx (
    kmdm zw_kmdm NOT NULL,
    jdfx char(2) NOT NULL DEFAULT '借',
    ffdykmdm zw_kmdm NOT NULL,
    bz varchar(20) NULL,
    CONSTRAINT PK_GL_Ffkmgx PRIMARY KEY CLUSTERED (kmdm, jdfx, ffdykmdm)
)

CREATE TABLE GL_Kmzxx (
    kmzdm zw_kmdm NOT NULL,
    kmzmc char(20) NOT NULL DEFAULT ' ',
    zjm char(4) NOT NULL DEFAULT ' ',
    kmzfzlx char(1) NOT NULL DEFAULT ' ',
    kmzmxbz zw_mark NOT NULL DEFAULT '1',
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_GL_Kmzxx PRIMARY KEY CLUSTERED (kmzdm)
)
CREATE INDEX i_GL_Kmzxx_zjm ON GL_Kmzxx (zjm)

CREATE TABLE GL_Kmznr (
    kmzdm zw_kmdm NOT NULL,
    xh int NOT NULL,
    kmdm zw_kmdm NOT NULL,
    fzdm zw_fzdm NOT NULL DEFAULT '',
    fh char(1) NOT NULL DEFAULT '+',
    bfb float NOT NULL DEFAULT 100,
    CONSTRAINT PK_GL_Kmznr PRIMARY KEY CLUSTERED (kmzdm, xh)
)

CREATE TABLE PubDqzl (
    dqdm zw_dqdm NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    dqmc varchar(40),
    zdqcd tinyint,
    zdqsl int NOT NULL DEFAULT 0,
    dqqc varchar(80),
    fzrxm char(20),
    fzrdh char(20),
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    Sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_PubDqzl PRIMARY KEY CLUSTERED (dqdm, gsdm)
)

CREATE TABLE PubKszl (
    dwdm zw_dm NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    dwmc zw_dwmc NOT NULL,
    jym char(10) NOT NULL DEFAULT '',
    dwqc varchar(80) NULL,
    dqdm zw_dqdm NOT NULL DEFAULT '',
    txdz varchar(50) NULL,
    yb char(6) NULL,
    lxrxm zw_person NULL,
    tel varchar(20) NULL,
    fax varchar(20) NULL,
    email varchar(30) NULL,
    http varchar(50) NULL,
    sjdwdm zw_dm NOT NULL DEFAULT '',
    zzsh zw_sh NULL,
    yyzh varchar(20) NULL,
    frdbxm zw_person NULL,
    jyfw varchar(80) NULL,
    khyh varchar(80) NULL,
    zh zw_yhzh NULL,
    yszkkmdm zw_kmdm NULL,
    yfzkkmdm zw_kmdm NULL,
    dwwb char(1) NOT NULL DEFAULT '0',
    bizh zw_wbdm NOT NULL DEFAULT '',
    xyts int NOT NULL DEFAULT 0,
    xyed int NOT NULL DEFAULT 0,
    sftzjy zw_mark NOT NULL DEFAULT '0',
    sfxykz zw_mark NOT NULL DEFAULT '0',
    sfkh zw_mark NOT NULL DEFAULT '0',
    sfcj zw_mark NOT NULL DEFAULT '0',
    sfgys zw_mark NOT NULL DEFAULT '0',
    sfjtndw zw_mark NOT NULL DEFAULT '0',
    syzt zw_mark NOT NULL DEFAULT '0',
    bz varchar(40) NULL,
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_PubKszl PRIMARY KEY CLUSTERED (dwdm, gsdm)
)
CREATE INDEX i_PubKszl_dwmc ON PubKszl (dwmc, gsdm)
CREATE INDEX i_PubKszl_dqdm ON PubKszl (dqdm, gsdm)
CREATE INDEX i_PubKszl_jym ON PubKszl (jym, gsdm)

CREATE TABLE PubGszl (
    gsdm char(12) NOT NULL,
    gsmc char(30) NOT NULL DEFAULT '',
    jym char(10) NOT NULL DEFAULT '',
    gsqc varchar(60) NULL DEFAULT '',
    gsmc_f char(60) NOT NULL DEFAULT '',
    zgrs int NOT NULL DEFAULT 0,
    syzt char(1) NOT NULL DEFAULT '1',
    qydm char(20) NULL,
    zgbl float NOT NULL DEFAULT 0,
    txdz varchar(50) NULL,
    yb char(6) NULL,
    lxrxm zw_person NULL,
    tel varchar(20) NULL,
    fax varchar(20) NULL,
    email varchar(30) NULL,
    cwlxr varchar(20) NULL,
    cwtel varchar(20) NULL,
    cwemail varchar(30) NULL,
    xxlxr varchar(20) NULL,
    xxtel varchar(20) NULL,
    xxemail varchar(30) NULL,
    qgblxr varchar(20) NULL,
    qgbtel varchar(20) NULL,
    qgbemail varchar(30) NULL,
    http varchar(50) NULL,
    zzsh zw_sh NULL,
    yyzh varchar(20) NULL,
    frdbxm zw_person NULL,
    hymc char(20) NOT NULL DEFAULT '',
    jyfw varchar(80) NULL,
    khyh varchar(80) NULL,
    zh zw_yhzh NULL,
    dwwb char(1) NOT NULL DEFAULT '0',
    bizh zw_wbdm NOT NULL DEFAULT '',
    bz varchar(40) NULL,
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    CONSTRAINT PK_PubGszl PRIMARY KEY CLUSTERED (gsdm)
)
CREATE INDEX i_PubGszl_Gsmc ON PubGszl (Gsmc)
CREATE INDEX i_PubGszl_Gsmc_f ON PubGszl (Gsmc_f)

CREATE TABLE PubBmxx (
    bmdm char(12) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    bmmc char(30) NOT NULL DEFAULT '',
    bmlb char(4) NOT NULL DEFAULT '',
    fzrdm char(8) NOT NULL DEFAULT '',
    tel varchar(20) NULL,
    xjbms tinyint NULL,
    zgrs int NULL,
    syzt char(1) NOT NULL DEFAULT '1',
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    Sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_PubBmxx PRIMARY KEY CLUSTERED (bmdm, gsdm)
)
CREATE INDEX i_PubBmxx_Bmmc ON PubBmxx (bmmc, gsdm)

CREATE TABLE PubZyxx (
    zydm char(6) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    zyxm char(40) NOT NULL,
    zjm char(4) NOT NULL DEFAULT '',
    xb char(2) NOT NULL DEFAULT '男',
    bmdm char(12) NOT NULL,
    zylb char(4) NOT NULL,
    sfzh char(18) NOT NULL DEFAULT '',
    zw char(8) NOT NULL,
    tel varchar(20) NULL,
    email varchar(30) NULL,
    jtzz varchar(80) NULL,
    csny zw_date NOT NULL DEFAULT '',
    whcd char(6) NOT NULL DEFAULT '',
    dzrq zw_date NOT NULL DEFAULT '',
    lzrq zw_date NOT NULL DEFAULT '',
    syzt char(1) NOT NULL DEFAULT '0',
    GLzt char(1) NOT NULL DEFAULT '0',
    bz varchar(20) NULL,
    zyzp image NULL,
    scgzzn tinyint NOT NULL DEFAULT 0,
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    Sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_PubZyxx PRIMARY KEY CLUSTERED (zydm, gsdm)
)
CREATE INDEX i_PubZyxx_zyxm ON PubZyxx (zyxm, gsdm)
CREATE INDEX i_PubZyxx_zjm ON PubZyxx (zjm, gsdm)
CREATE INDEX i_PubZyxx_ScGzzn_zjm ON PubZyxx (scgzzn, zjm)
CREATE INDEX i_PubZyxx_ScGzzn_zydm ON PubZyxx (scgzzn, zydm)

CREATE TABLE GL_Xjllxm (
    xjdm char(12) NOT NULL DEFAULT '',
    gsdm zw_gsdm NOT NULL DEFAULT '',
    xjmc char(80) NOT NULL DEFAULT '',
    zjm char(10) NOT NULL DEFAULT '',
    xjlx char(2) NOT NULL DEFAULT '入',
    syzt char(1) NOT NULL DEFAULT '0',
    bz varchar(40) NULL,
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    Sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_GL_Xjllxm PRIMARY KEY CLUSTERED (xjdm, gsdm)
)
CREATE INDEX i_GL_Xjllxm_Xjmc ON GL_Xjllxm (xjmc, gsdm)
CREATE INDEX i_GL_Xjllxm_Zjm ON GL_Xjllxm (zjm, gsdm)

CREATE TABLE GL_Fzxlb (
    lbdm char(1) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    lbmc char(8) NOT NULL,
    lbName char(20) NOT NULL DEFAULT '',
    lbfj char(16) NOT NULL,
    sflx zw_mark NOT NULL DEFAULT '1',
    syzt char(1) NOT NULL DEFAULT '0',
    bz varchar(50) NULL,
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    Sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_GL_Fzxlb PRIMARY KEY CLUSTERED (lbdm, gsdm)
)

CREATE TABLE GL_Fzxzl (
    lbdm char(1) NOT NULL,
    fzdm char(12) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    fzmc char(30) NOT NULL,
    zjm char(10) NOT NULL DEFAULT '',
    syzt zw_mark NOT NULL DEFAULT '0',
    f1 char(12),
    f2 char(12),
    bz varchar(50) NULL,
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    Sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_GL_Fzxzl PRIMARY KEY CLUSTERED (lbdm, fzdm, gsdm)
)
CREATE INDEX i_GL_Fzxzl_lbdm_zjm ON GL_Fzxzl (lbdm, zjm, gsdm)
CREATE INDEX i_GL_Fzxzl_lbdm_mc ON GL_Fzxzl (lbdm, fzmc, gsdm)

CREATE TABLE GL_Fzsmx (
    fzxdm char(2) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    fzxmc char(12) NOT NULL,
    syzt char(1) NOT NULL DEFAULT '0',
    sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_GL_Fzsmx PRIMARY KEY CLUSTERED (fzxdm, gsdm)
)

CREATE TABLE GL_Xmzl (
    xmdm zw_xmdm NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    xmmc char(40) NOT NULL DEFAULT '',
    zjm char(30) NOT NULL DEFAULT '',
    ksrq zw_date NOT NULL DEFAULT '',
    jsrq zw_date NOT NULL DEFAULT '',
    bmdm zw_bmdm NOT NULL DEFAULT '',
    bm char(20) NULL,
    ren zw_person NOT NULL DEFAULT '',
    zy varchar(50) NULL,
    syzt char(1) NOT NULL DEFAULT '0',
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    Sjly varchar(12) NULL DEFAULT '*',
    CONSTRAINT PK_GL_Xmzl PRIMARY KEY CLUSTERED (xmdm, gsdm)
)

CREATE TABLE GL_Xmkm (
    xmdm zw_xmdm NOT NULL,
    kmdm zw_kmdm NOT NULL,
    CONSTRAINT PK_GL_Xmkm PRIMARY KEY CLUSTERED (xmdm, kmdm)
)
CREATE INDEX i_GL_Xmkm_kmdm ON GL_Xmkm (kmdm)

CREATE TABLE PubPzly (
    pzlydm char(2) NOT NULL,
    pzlyjc char(10) NOT NULL,
    pzlysm varchar(40) NULL DEFAULT ' ',
    CONSTRAINT PK_PubPzly PRIMARY KEY CLUSTERED (pzlydm)
)
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('SC', '购销链凭证', '购销链系统凭证')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('ZJ', '资金', '资金管理系统凭证')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('AR', '应收', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('AP', '应付', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('PO', '采购', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('SO', '销售', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('IN', '存货', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('CS', '成本', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('PR', '工资', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('FA', '固定资产', '')
INSERT INTO PubPzly (pzlydm, pzlyjc, pzlysm) VALUES ('GA', '自动转账', '')

CREATE TABLE GL_Pzlx (
    pzlxdm char(4) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    pzlxjc char(4) NOT NULL,
    pzlxmc char(18) NOT NULL DEFAULT '',
    syzt char(1) NOT NULL DEFAULT '',
    pzjfkm_1 char(6) NOT NULL DEFAULT '',
    pzjfkm_2 char(6) NOT NULL DEFAULT '',
    pzdfkm_1 char(6) NOT NULL DEFAULT '',
    pzdfkm_2 char(6) NOT NULL DEFAULT '',
    pzbykm_1 char(6) NOT NULL DEFAULT '',
    pzbykm_2 char(6) NOT NULL DEFAULT '',
    pzbwkm_1 char(6) NOT NULL DEFAULT '',
    pzbwkm_2 char(6) NOT NULL DEFAULT '',
    Jlr_ID smallint NOT NULL DEFAULT -1,
    Jl_RQ zw_date NOT NULL DEFAULT '',
    Xgr_ID smallint NOT NULL DEFAULT -1,
    Xg_RQ zw_date NOT NULL DEFAULT '',
    CONSTRAINT PK_GL_Pzlx PRIMARY KEY CLUSTERED (pzlxdm, gsdm)
)
INSERT INTO GL_Pzlx (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt, pzjfkm_1, pzjfkm_2, pzdfkm_1, pzdfkm_2,
    pzbykm_1, pzbykm_2, pzbwkm_1, pzbwkm_2, Jlr_ID, Jl_RQ, Xgr_ID, Xg_RQ)
VALUES ('记账', ' ', '记账', '记账凭证', '0', '', '', '', '', '', '', '', '', -1, '', -1, '')

CREATE TABLE GL_Zdfl (
    flh char(8) NOT NULL,
    flxh smallint NOT NULL DEFAULT 1,
    yq char(1) NOT NULL DEFAULT '0',
    xh smallint NOT NULL DEFAULT 1,
    zy varchar(100),
    kmdm zw_kmdm NOT NULL DEFAULT '',
    jd char(2) NOT NULL DEFAULT '借',
    rq zw_date NOT NULL DEFAULT '',
    pzlx char(4) NOT NULL DEFAULT '',
    bds varchar(254) DEFAULT '',
    bds_wb varchar(254) DEFAULT '',
    bds_sl varchar(254) DEFAULT '',
    bmdm zw_bmdm NOT NULL DEFAULT '',
    xmdm zw_xmdm NOT NULL DEFAULT '',
    wldm zw_dm NOT NULL DEFAULT '',
    bz varchar(20) DEFAULT '',
    CONSTRAINT PK_GL_Zdfl PRIMARY KEY CLUSTERED (flh, flxh)
)

CREATE TABLE GL_Pzzy (
    zydm char(4) NOT NULL,
    zynr varchar(100) NULL,
    zjm char(10) NOT NULL DEFAULT '',
    kmdm zw_kmdm NOT NULL DEFAULT '',
    CONSTRAINT PK_GL_Pzzy PRIMARY KEY CLUSTERED (zydm)
)
CREATE INDEX i_GL_Pzzy_zjm ON GL_Pzzy (zjm)

CREATE TABLE GL_DmSyzt (
    Type char(2) NOT NULL,
    code char(20) NOT NULL DEFAULT '',
    syzt char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_GL_DmSyzt PRIMARY KEY CLUSTERED (Type, Code)
)

CREATE TABLE GL_Czy (
    ID int NOT NULL,
    name char(10) NOT NULL,
    grpScript varchar(60) NULL,
    password char(128) NOT NULL,
    type zw_mark NOT NULL DEFAULT '0',
    groupID int NOT NULL,
    syzt zw_mark NOT NULL DEFAULT '0',
    KzQx char(24) NOT NULL,
    CONSTRAINT PK_GL_Czy PRIMARY KEY CLUSTERED (ID)
)
CREATE UNIQUE INDEX i_GL_Czy_name ON GL_Czy (name)
CREATE UNIQUE INDEX i_GL_Czy_groudID_ID ON GL_Czy (groupID, ID)
-- The administrator's password is set by the creation from the administrator's choice; a
-- blank password matches no login until then.
INSERT INTO GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx)
VALUES (0, '系统管理', '', ' ', '0', 0, '0', ' ')
INSERT INTO GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx)
VALUES (1, '系统管理员', '', ' ', '1', 0, '0', ' ')

CREATE TABLE GL_Gn (
    GnID int NOT NULL,
    GnScript char(50),
    CONSTRAINT PK_GL_Gn PRIMARY KEY CLUSTERED (GnID)
)
INSERT INTO GL_Gn (GnID, GnScript) VALUES (1, '公司资料_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (2, '公司资料_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (3, '部门资料_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (4, '部门资料_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (5, '职员资料_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (6, '职员资料_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (7, '地区资料编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (8, '地区资料_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (9, '往来单位资料_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (10, '往来单位资料_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (11, '货币_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (12, '货币_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (13, '固定汇率_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (14, '固定汇率_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (15, '浮动汇率_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (16, '浮动汇率_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (17, '现金流量代码_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (18, '现金流量代码_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (19, '辅项资料_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (20, '辅项资料_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (21, '辅助说明项_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (22, '辅助说明项_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (23, '科目组_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (24, '科目组_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (25, '非法对应科目_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (26, '非法对应科目_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (27, '凭证类型_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (28, '凭证类型_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (29, '凭证摘要_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (30, '凭证摘要_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (31, '辅项类别_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (33, '账套参数_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (34, '账套参数_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (35, '期初数据装入_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (36, '期初数据装入_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (37, '自动分录_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (38, '自动分录_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (39, '科目_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (40, '科目_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (42, '科目_增加')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (43, '科目_删除')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (44, '凭证_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (45, '凭证_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (46, '凭证_审核')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (47, '凭证_记账')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (48, '凭证_汇总')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (49, '总账及余额表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (50, '总账及余额表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (51, '科目明细账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (52, '科目明细账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (53, '科目多栏账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (54, '科目多栏账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (55, '科目序时账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (56, '科目序时账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (57, '日记账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (58, '日记账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (59, '日报单_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (60, '日报单_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (61, '部门总账及余额表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (62, '部门总账及余额表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (63, '部门明细账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (64, '部门明细账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (67, '个人总账及余额表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (68, '个人总账及余额表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (69, '个人往来业务明细账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (70, '个人往来业务明细账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (71, '个人往来业务核销_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (72, '个人往来业务核销_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (73, '个人往来业务核销_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (74, '单位总账及余额表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (75, '单位总账及余额表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (76, '单位往来业务明细账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (77, '单位往来业务明细账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (78, '单位未核销业务_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (79, '单位未核销业务_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (80, '单位未核销业务_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (81, '单位账龄分析_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (82, '单位账龄分析_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (83, '项目总账及汇总表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (84, '项目总账及汇总表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (85, '项目明细账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (86, '项目明细账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (87, '辅项总账及余额表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (88, '辅项总账及余额表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (89, '辅项明细账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (90, '辅项明细账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (91, '现金流量汇总表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (92, '现金流量汇总表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (93, '现金流量明细账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (94, '现金流量明细账_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (95, '现金流量统计分析表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (96, '现金流量统计分析表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (97, '银行对账单_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (98, '银行对账单_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (99, '银行日记账装入')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (152, '银行日记账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (100, '银行对账')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (101, '银行对账_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (102, '余额调节表_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (103, '余额调节表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (104, '期末结汇')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (105, '结转期间损益')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (106, '期末自动转账')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (107, '试算平衡')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (108, '预算计划_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (109, '预算计划_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (110, '期末结账')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (111, '科目预算执行情况')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (112, '部门预算执行情况')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (113, '项目预算执行情况')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (114, '现金预算执行情况')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (117, '引入引出允许')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (118, '操作日志')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (119, '操作员')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (120, '邮件箱')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (124, '个人往来业务综合_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (135, '个人往来业务综合_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (136, '单位往来业务综合_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (137, '单位往来业务综合_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (128, '银行结算方式')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (129, '部门期初数据_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (130, '项目期初数据_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (131, '单位往来业务期初数据_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (132, '个人往来业务期初数据_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (140, '辅项期初数据_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (143, '凭证_作废')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (144, '凭证_删除')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (145, '项目资料_编辑')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (146, '项目资料_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (150, '个人账龄分析_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (151, '个人账龄分析_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (180, '现金流量自定义辅助核算补充登记')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (181, '集团公司汇总分析表_输出')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (182, '集团公司汇总分析表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (183, '预算科目收入月报表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (184, '预算科目支出月报表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (185, '预算科目收入旬报表_查阅')
INSERT INTO GL_Gn (GnID, GnScript) VALUES (186, '预算科目支出旬报表_查阅')

CREATE TABLE GL_GnQx (
    UserID int NOT NULL,
    GnID int NOT NULL,
    CONSTRAINT PK_GL_GnQx PRIMARY KEY CLUSTERED (UserID, GnID)
)

CREATE TABLE GL_Qxkz (
    UserID int NOT NULL,
    Kzlx char(1) NOT NULL,
    Kzdm char(16) NOT NULL,
    CONSTRAINT PK_GL_Qxkz PRIMARY KEY CLUSTERED (UserID, Kzlx, Kzdm)
)

CREATE TABLE GL_Pzqx (
    UserID int NOT NULL,
    Qxlx char(1) NOT NULL,
    PZSR int NOT NULL,
    CONSTRAINT PK_GL_PZQx PRIMARY KEY CLUSTERED (UserID, Qxlx, PZSR)
)

CREATE TABLE GL_Kjcz (
    czbm char(4) NOT NULL,
    czcz char(20) NOT NULL,
    zjm char(10) NOT NULL DEFAULT '',
    CONSTRAINT PK_GL_Kjcz PRIMARY KEY CLUSTERED (czbm)
)
CREATE INDEX i_GL_Kjcz_czcz ON GL_Kjcz (czcz)
CREATE INDEX i_GL_Kjcz_Zjm ON GL_Kjcz (zjm)

CREATE TABLE GL_Language (
    FormName char(20),
    CompName char(30),
    CompType char(3),
    ColName char(20) DEFAULT '',
    ChnCaption varchar(100) NULL,
    ChnHint varchar(254) NULL,
    ChnX int DEFAULT -1,
    ChnY int DEFAULT -1,
    ChnW int DEFAULT -1,
    ChnH int DEFAULT -1,
    EngCaption varchar(100) NULL,
    EngHint varchar(254) NULL,
    EngX int DEFAULT -1,
    EngY int DEFAULT -1,
    EngW int DEFAULT -1,
    EngH int DEFAULT -1,
    OthCaption varchar(100) NULL,
    OthHint varchar(254) NULL,
    OthX int DEFAULT -1,
    OthY int DEFAULT -1,
    OthW int DEFAULT -1,
    OthH int DEFAULT -1,
    CONSTRAINT PK_GL_Language PRIMARY KEY CLUSTERED (FormName, CompName, ColName)
)

CREATE TABLE GL_Czrz (
    station char(30) NOT NULL DEFAULT '',
    No int NOT NULL DEFAULT 1,
    name zw_person NOT NULL,
    date zw_date NOT NULL,
    zwrq zw_date NOT NULL,
    qssj char(8) NULL,
    zzsj char(8) NULL,
    cznr varchar(60) NULL,
    CONSTRAINT PK_GL_Czrz PRIMARY KEY CLUSTERED (Station, No)
)
CREATE INDEX i_GL_Czrz_date_name ON GL_Czrz (date, name)
CREATE INDEX i_GL_Czrz_name_date ON GL_Czrz (name, date)

CREATE TABLE GL_MailUsers (
    ID int NOT NULL,
    Name char(20) NULL,
    Station char(20) NULL,
    MailNum smallint NULL,
    Greeting char(40) NULL,
    CONSTRAINT PK_GL_MailUsers PRIMARY KEY CLUSTERED (ID)
)
CREATE UNIQUE INDEX MailUserIndex ON GL_MailUsers (Name)

CREATE TABLE GL_Mails (
    xh int IDENTITY(1,1),
    RecID int NOT NULL,
    Receiver char(20) NOT NULL,
    MessSentType smallint NULL,
    MessTopic varchar(50) NULL,
    MessSent varchar(254) NULL,
    MessMemoSent text NULL,
    MessBmpSent image NULL,
    MessWavSent varbinary NULL,
    SenderID int NOT NULL,
    Sender char(20) NULL,
    Station varchar(30) NULL,
    SendDate zw_date NOT NULL,
    SendTime char(8) NOT NULL,
    zt zw_mark NOT NULL DEFAULT '0',
    CONSTRAINT PK_GL_Mails PRIMARY KEY CLUSTERED (xh)
)
CREATE INDEX i_GL_Mails_1 ON GL_Mails (Receiver, SendDate, SendTime)
CREATE INDEX i_GL_Mails_2 ON GL_Mails (RecID, SendDate, SendTime)
CREATE INDEX i_GL_Mails_3 ON GL_Mails (SenderID, SendDate, SendTime)

CREATE TABLE GL_Ztcs (
    ztbh char(12) NOT NULL,
    ztmc char(50) NOT NULL,
    ztmce char(50) NOT NULL,
    ztlb char(1) NOT NULL DEFAULT '0',
    hsdwdm char(12) NOT NULL,
    hsdwmc char(50) NOT NULL,
    bwbdm char(4) NOT NULL,
    bwbmc char(20) NOT NULL,
    bwbbf char(4) NOT NULL,
    bwbdw char(10) NOT NULL,
    bwbjd smallint NOT NULL DEFAULT 2,
    cwzg char(20) NOT NULL,
    kjqjs smallint NOT NULL,
    qykjqj char(6) NOT NULL,
    wbhs char(1) NOT NULL DEFAULT 0,
    hllx char(1) NOT NULL DEFAULT 'G',
    sfyjz char(1) NOT NULL DEFAULT '1',
    ztkz char(40) NOT NULL DEFAULT '10111111000        400000000000000000000',
    yskz char(1) NOT NULL DEFAULT '1',
    pzygkz char(12) NOT NULL DEFAULT '0',
    yspzkz char(1) NOT NULL DEFAULT '0',
    slxsws smallint NOT NULL DEFAULT 4,
    djxsws smallint NOT NULL DEFAULT 2,
    tavobz char(1) NOT NULL DEFAULT '1',
    kmbmfa char(20) NOT NULL DEFAULT '',
    kmzbmfa char(20) NOT NULL DEFAULT '',
    bmbmfa char(20) NOT NULL DEFAULT '',
    xmbmfa char(20) NOT NULL DEFAULT '',
    dqbmfa char(20) NOT NULL DEFAULT '',
    dwbmfa char(20) NOT NULL DEFAULT '',
    xjbmfa char(20) NOT NULL DEFAULT '',
    gsbmfa char(20) NOT NULL DEFAULT '',
    bbpath varchar(60) NULL DEFAULT '',
    CONSTRAINT PK_GL_Ztcs PRIMARY KEY CLUSTERED (ztbh)
)

CREATE TABLE GL_Bz (
    BZ1 char(1) NULL,
    BZ2 char(1) NULL,
    BZ3 char(1) NULL,
    BZ4 char(1) NULL,
    BZ5 char(1) NULL
)
INSERT INTO GL_Bz (BZ1, BZ2, BZ3, BZ4, BZ5) VALUES ('1', '1', '1', '1', '1')

COMMIT TRANSACTION

BEGIN TRANSACTION

CREATE TABLE GL_Pzml (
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
    pzzy varchar(100) NULL DEFAULT '',
    pzje float NULL DEFAULT 0,
    CN varchar(10) NULL,
    BZ varchar(20) NULL,
    CONSTRAINT PK_GL_Pzml PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh)
)

CREATE TABLE GL_Pznr (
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
    wldm zw_dm NOT NULL DEFAULT '',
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
    cess float DEFAULT 0,
    fplx char(10) DEFAULT '',
    fprq char(8) DEFAULT '',
    fphfw1 int DEFAULT 0,
    fphfw2 int DEFAULT 0,
    CONSTRAINT PK_GL_Pznr PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh, flh)
)

CREATE TABLE GL_Pzflmx (
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kjqj char(6) NOT NULL,
    pzly char(2) NOT NULL,
    pzh zw_pzh NOT NULL,
    flh smallint NOT NULL DEFAULT 0,
    mxxh smallint NOT NULL DEFAULT 0,
    mxlx char(1) NOT NULL DEFAULT 'X',
    fzdm zw_fzdm NOT NULL DEFAULT '',
    je float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Pzflmx PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh, flh, mxxh)
)

CREATE TABLE GL_Pzml_bk (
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
    pzzy varchar(100) NULL DEFAULT '',
    pzje float NULL DEFAULT 0,
    CN varchar(10) NULL,
    BZ varchar(20) NULL,
    CONSTRAINT PK_GL_Pzml_bk PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh)
)

CREATE TABLE GL_Pznr_bk (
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
    wldm zw_dm NOT NULL DEFAULT '',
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
    cess float DEFAULT 0,
    fplx char(10) DEFAULT '',
    fprq char(8) DEFAULT '',
    fphfw1 int DEFAULT 0,
    fphfw2 int DEFAULT 0,
    CONSTRAINT PK_GL_Pznr_bk PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh, flh)
)

CREATE TABLE GL_Pzflmx_bk (
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kjqj char(6) NOT NULL,
    pzly char(2) NOT NULL,
    pzh zw_pzh NOT NULL,
    flh smallint NOT NULL DEFAULT 0,
    mxxh smallint NOT NULL DEFAULT 0,
    mxlx char(1) NOT NULL DEFAULT 'X',
    fzdm zw_fzdm NOT NULL DEFAULT '',
    je float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Pzflmx_bk PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh, flh, mxxh)
)

CREATE TABLE GL_Kmye (
    kjnd char(4) NOT NULL,
    yeblx char(4) NOT NULL DEFAULT '',
    kmdm zw_kmdm NOT NULL,
    wbdm zw_wbdm NOT NULL DEFAULT '',
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kmncj float NOT NULL DEFAULT 0,
    kmncd float NOT NULL DEFAULT 0,
    kmjf1 float NOT NULL DEFAULT 0,
    kmdf1 float NOT NULL DEFAULT 0,
    kmjf2 float NOT NULL DEFAULT 0,
    kmdf2 float NOT NULL DEFAULT 0,
    kmjf3 float NOT NULL DEFAULT 0,
    kmdf3 float NOT NULL DEFAULT 0,
    kmjf4 float NOT NULL DEFAULT 0,
    kmdf4 float NOT NULL DEFAULT 0,
    kmjf5 float NOT NULL DEFAULT 0,
    kmdf5 float NOT NULL DEFAULT 0,
    kmjf6 float NOT NULL DEFAULT 0,
    kmdf6 float NOT NULL DEFAULT 0,
    kmjf7 float NOT NULL DEFAULT 0,
    kmdf7 float NOT NULL DEFAULT 0,
    kmjf8 float NOT NULL DEFAULT 0,
    kmdf8 float NOT NULL DEFAULT 0,
    kmjf9 float NOT NULL DEFAULT 0,
    kmdf9 float NOT NULL DEFAULT 0,
    kmjf10 float NOT NULL DEFAULT 0,
    kmdf10 float NOT NULL DEFAULT 0,
    kmjf11 float NOT NULL DEFAULT 0,
    kmdf11 float NOT NULL DEFAULT 0,
    kmjf12 float NOT NULL DEFAULT 0,
    kmdf12 float NOT NULL DEFAULT 0,
    kmjf13 float NOT NULL DEFAULT 0,
    kmdf13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Kmye PRIMARY KEY CLUSTERED (kjnd, yeblx, kmdm, wbdm, gsdm)
)

CREATE TABLE GL_Kmyek (
    kjnd char(4) NOT NULL,
    yeblx char(4) NOT NULL DEFAULT '',
    kmdm zw_kmdm NOT NULL,
    wbdm zw_wbdm NOT NULL DEFAULT '',
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kmncj float NOT NULL DEFAULT 0,
    kmncd float NOT NULL DEFAULT 0,
    kmjf1 float NOT NULL DEFAULT 0,
    kmdf1 float NOT NULL DEFAULT 0,
    kmjf2 float NOT NULL DEFAULT 0,
    kmdf2 float NOT NULL DEFAULT 0,
    kmjf3 float NOT NULL DEFAULT 0,
    kmdf3 float NOT NULL DEFAULT 0,
    kmjf4 float NOT NULL DEFAULT 0,
    kmdf4 float NOT NULL DEFAULT 0,
    kmjf5 float NOT NULL DEFAULT 0,
    kmdf5 float NOT NULL DEFAULT 0,
    kmjf6 float NOT NULL DEFAULT 0,
    kmdf6 float NOT NULL DEFAULT 0,
    kmjf7 float NOT NULL DEFAULT 0,
    kmdf7 float NOT NULL DEFAULT 0,
    kmjf8 float NOT NULL DEFAULT 0,
    kmdf8 float NOT NULL DEFAULT 0,
    kmjf9 float NOT NULL DEFAULT 0,
    kmdf9 float NOT NULL DEFAULT 0,
    kmjf10 float NOT NULL DEFAULT 0,
    kmdf10 float NOT NULL DEFAULT 0,
    kmjf11 float NOT NULL DEFAULT 0,
    kmdf11 float NOT NULL DEFAULT 0,
    kmjf12 float NOT NULL DEFAULT 0,
    kmdf12 float NOT NULL DEFAULT 0,
    kmjf13 float NOT NULL DEFAULT 0,
    kmdf13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Kmyek PRIMARY KEY CLUSTERED (kjnd, yeblx, kmdm, wbdm, gsdm)
)

CREATE TABLE GL_PZHZTemp (
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kjqj char(6) NOT NULL,
    pzly char(2) NOT NULL DEFAULT ' ',
    pzh zw_pzh NOT NULL,
    CONSTRAINT PK_GL_PZHZTemp PRIMARY KEY CLUSTERED (gsdm, kjqj, pzly, pzh)
)

CREATE TABLE GL_Fzye (
    kjnd char(4) NOT NULL,
    kmdm zw_kmdm NOT NULL,
    yeblx char(4) NOT NULL DEFAULT '',
    fzdm1 char(20) NOT NULL DEFAULT '',
    fzdm2 char(20) NOT NULL DEFAULT '',
    wbdm zw_wbdm NOT NULL DEFAULT '',
    gsdm zw_gsdm NOT NULL DEFAULT '',
    ncj float NOT NULL DEFAULT 0,
    ncd float NOT NULL DEFAULT 0,
    yj1 float NOT NULL DEFAULT 0,
    yd1 float NOT NULL DEFAULT 0,
    yj2 float NOT NULL DEFAULT 0,
    yd2 float NOT NULL DEFAULT 0,
    yj3 float NOT NULL DEFAULT 0,
    yd3 float NOT NULL DEFAULT 0,
    yj4 float NOT NULL DEFAULT 0,
    yd4 float NOT NULL DEFAULT 0,
    yj5 float NOT NULL DEFAULT 0,
    yd5 float NOT NULL DEFAULT 0,
    yj6 float NOT NULL DEFAULT 0,
    yd6 float NOT NULL DEFAULT 0,
    yj7 float NOT NULL DEFAULT 0,
    yd7 float NOT NULL DEFAULT 0,
    yj8 float NOT NULL DEFAULT 0,
    yd8 float NOT NULL DEFAULT 0,
    yj9 float NOT NULL DEFAULT 0,
    yd9 float NOT NULL DEFAULT 0,
    yj10 float NOT NULL DEFAULT 0,
    yd10 float NOT NULL DEFAULT 0,
    yj11 float NOT NULL DEFAULT 0,
    yd11 float NOT NULL DEFAULT 0,
    yj12 float NOT NULL DEFAULT 0,
    yd12 float NOT NULL DEFAULT 0,
    yj13 float NOT NULL DEFAULT 0,
    yd13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Fzye PRIMARY KEY NONCLUSTERED (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm)
)

CREATE TABLE GL_Fzyek (
    kjnd char(4) NOT NULL,
    kmdm zw_kmdm NOT NULL,
    yeblx char(4) NOT NULL DEFAULT '',
    fzdm1 char(20) NOT NULL DEFAULT '',
    fzdm2 char(20) NOT NULL DEFAULT '',
    wbdm zw_wbdm NOT NULL DEFAULT '',
    gsdm zw_gsdm NOT NULL DEFAULT '',
    ncj float NOT NULL DEFAULT 0,
    ncd float NOT NULL DEFAULT 0,
    yj1 float NOT NULL DEFAULT 0,
    yd1 float NOT NULL DEFAULT 0,
    yj2 float NOT NULL DEFAULT 0,
    yd2 float NOT NULL DEFAULT 0,
    yj3 float NOT NULL DEFAULT 0,
    yd3 float NOT NULL DEFAULT 0,
    yj4 float NOT NULL DEFAULT 0,
    yd4 float NOT NULL DEFAULT 0,
    yj5 float NOT NULL DEFAULT 0,
    yd5 float NOT NULL DEFAULT 0,
    yj6 float NOT NULL DEFAULT 0,
    yd6 float NOT NULL DEFAULT 0,
    yj7 float NOT NULL DEFAULT 0,
    yd7 float NOT NULL DEFAULT 0,
    yj8 float NOT NULL DEFAULT 0,
    yd8 float NOT NULL DEFAULT 0,
    yj9 float NOT NULL DEFAULT 0,
    yd9 float NOT NULL DEFAULT 0,
    yj10 float NOT NULL DEFAULT 0,
    yd10 float NOT NULL DEFAULT 0,
    yj11 float NOT NULL DEFAULT 0,
    yd11 float NOT NULL DEFAULT 0,
    yj12 float NOT NULL DEFAULT 0,
    yd12 float NOT NULL DEFAULT 0,
    yj13 float NOT NULL DEFAULT 0,
    yd13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Fzyek PRIMARY KEY NONCLUSTERED (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm)
)

CREATE TABLE GL_Xmlje (
    xmdm zw_xmdm NOT NULL,
    kjnd char(4) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    ncj float NOT NULL DEFAULT 0,
    ncd float NOT NULL DEFAULT 0,
    yj1 float NOT NULL DEFAULT 0,
    yd1 float NOT NULL DEFAULT 0,
    yj2 float NOT NULL DEFAULT 0,
    yd2 float NOT NULL DEFAULT 0,
    yj3 float NOT NULL DEFAULT 0,
    yd3 float NOT NULL DEFAULT 0,
    yj4 float NOT NULL DEFAULT 0,
    yd4 float NOT NULL DEFAULT 0,
    yj5 float NOT NULL DEFAULT 0,
    yd5 float NOT NULL DEFAULT 0,
    yj6 float NOT NULL DEFAULT 0,
    yd6 float NOT NULL DEFAULT 0,
    yj7 float NOT NULL DEFAULT 0,
    yd7 float NOT NULL DEFAULT 0,
    yj8 float NOT NULL DEFAULT 0,
    yd8 float NOT NULL DEFAULT 0,
    yj9 float NOT NULL DEFAULT 0,
    yd9 float NOT NULL DEFAULT 0,
    yj10 float NOT NULL DEFAULT 0,
    yd10 float NOT NULL DEFAULT 0,
    yj11 float NOT NULL DEFAULT 0,
    yd11 float NOT NULL DEFAULT 0,
    yj12 float NOT NULL DEFAULT 0,
    yd12 float NOT NULL DEFAULT 0,
    yj13 float NOT NULL DEFAULT 0,
    yd13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Xmlje PRIMARY KEY CLUSTERED (xmdm, kjnd, gsdm)
)

CREATE TABLE GL_Xmljek (
    xmdm zw_xmdm NOT NULL,
    kjnd char(4) NOT NULL,
    gsdm zw_gsdm NOT NULL DEFAULT '',
    ncj float NOT NULL DEFAULT 0,
    ncd float NOT NULL DEFAULT 0,
    yj1 float NOT NULL DEFAULT 0,
    yd1 float NOT NULL DEFAULT 0,
    yj2 float NOT NULL DEFAULT 0,
    yd2 float NOT NULL DEFAULT 0,
    yj3 float NOT NULL DEFAULT 0,
    yd3 float NOT NULL DEFAULT 0,
    yj4 float NOT NULL DEFAULT 0,
    yd4 float NOT NULL DEFAULT 0,
    yj5 float NOT NULL DEFAULT 0,
    yd5 float NOT NULL DEFAULT 0,
    yj6 float NOT NULL DEFAULT 0,
    yd6 float NOT NULL DEFAULT 0,
    yj7 float NOT NULL DEFAULT 0,
    yd7 float NOT NULL DEFAULT 0,
    yj8 float NOT NULL DEFAULT 0,
    yd8 float NOT NULL DEFAULT 0,
    yj9 float NOT NULL DEFAULT 0,
    yd9 float NOT NULL DEFAULT 0,
    yj10 float NOT NULL DEFAULT 0,
    yd10 float NOT NULL DEFAULT 0,
    yj11 float NOT NULL DEFAULT 0,
    yd11 float NOT NULL DEFAULT 0,
    yj12 float NOT NULL DEFAULT 0,
    yd12 float NOT NULL DEFAULT 0,
    yj13 float NOT NULL DEFAULT 0,
    yd13 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Xmljek PRIMARY KEY CLUSTERED (xmdm, kjnd, gsdm)
)

CREATE TABLE GL_Kmys (
    kjnd char(4) NOT NULL,
    kmdm zw_kmdm NOT NULL,
    jdfx char(2) NOT NULL DEFAULT '借',
    ys0 float NOT NULL DEFAULT 0,
    ys1 float NOT NULL DEFAULT 0,
    ys2 float NOT NULL DEFAULT 0,
    ys3 float NOT NULL DEFAULT 0,
    ys4 float NOT NULL DEFAULT 0,
    ys5 float NOT NULL DEFAULT 0,
    ys6 float NOT NULL DEFAULT 0,
    ys7 float NOT NULL DEFAULT 0,
    ys8 float NOT NULL DEFAULT 0,
    ys9 float NOT NULL DEFAULT 0,
    ys10 float NOT NULL DEFAULT 0,
    ys11 float NOT NULL DEFAULT 0,
    ys12 float NOT NULL DEFAULT 0,
    yfs0 float NOT NULL DEFAULT 0,
    yfs1 float NOT NULL DEFAULT 0,
    yfs2 float NOT NULL DEFAULT 0,
    yfs3 float NOT NULL DEFAULT 0,
    yfs4 float NOT NULL DEFAULT 0,
    yfs5 float NOT NULL DEFAULT 0,
    yfs6 float NOT NULL DEFAULT 0,
    yfs7 float NOT NULL DEFAULT 0,
    yfs8 float NOT NULL DEFAULT 0,
    yfs9 float NOT NULL DEFAULT 0,
    yfs10 float NOT NULL DEFAULT 0,
    yfs11 float NOT NULL DEFAULT 0,
    yfs12 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Kmys PRIMARY KEY CLUSTERED (kjnd, kmdm, jdfx)
)

CREATE TABLE GL_Fzys (
    kjnd char(4) NOT NULL,
    ysblx char(1) NOT NULL,
    fzdm char(12) NOT NULL,
    kmdm zw_kmdm NOT NULL,
    jdfx char(2) NOT NULL DEFAULT '借',
    ys0 float NOT NULL DEFAULT 0,
    ys1 float NOT NULL DEFAULT 0,
    ys2 float NOT NULL DEFAULT 0,
    ys3 float NOT NULL DEFAULT 0,
    ys4 float NOT NULL DEFAULT 0,
    ys5 float NOT NULL DEFAULT 0,
    ys6 float NOT NULL DEFAULT 0,
    ys7 float NOT NULL DEFAULT 0,
    ys8 float NOT NULL DEFAULT 0,
    ys9 float NOT NULL DEFAULT 0,
    ys10 float NOT NULL DEFAULT 0,
    ys11 float NOT NULL DEFAULT 0,
    ys12 float NOT NULL DEFAULT 0,
    yfs0 float NOT NULL DEFAULT 0,
    yfs1 float NOT NULL DEFAULT 0,
    yfs2 float NOT NULL DEFAULT 0,
    yfs3 float NOT NULL DEFAULT 0,
    yfs4 float NOT NULL DEFAULT 0,
    yfs5 float NOT NULL DEFAULT 0,
    yfs6 float NOT NULL DEFAULT 0,
    yfs7 float NOT NULL DEFAULT 0,
    yfs8 float NOT NULL DEFAULT 0,
    yfs9 float NOT NULL DEFAULT 0,
    yfs10 float NOT NULL DEFAULT 0,
    yfs11 float NOT NULL DEFAULT 0,
    yfs12 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Fzys PRIMARY KEY CLUSTERED (kjnd, ysblx, fzdm, kmdm, jdfx)
)

CREATE TABLE GL_Dlzgsml (
    gsdm smallint NOT NULL,
    gsmc char(30) NOT NULL,
    zbgs char(1) NOT NULL DEFAULT '3',
    zklx char(1) NOT NULL DEFAULT 'K',
    zkdm char(16) NOT NULL,
    zkfs char(1) NOT NULL DEFAULT 'C',
    syzt char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_GL_Dlzgsml PRIMARY KEY CLUSTERED (gsdm)
)

CREATE TABLE GL_Dlzgsnr (
    gsdm smallint NOT NULL,
    ColName char(20) NOT NULL,
    kmdm zw_kmdm NOT NULL DEFAULT '',
    zkfx char(1) NOT NULL DEFAULT 'C',
    Col int NOT NULL DEFAULT 1,
    ColCaption varchar(40) NULL,
    ColWidth smallint NOT NULL DEFAULT 50,
    DataWidth smallint NOT NULL DEFAULT 10,
    DataDec tinyint NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Dlzgsnr PRIMARY KEY CLUSTERED (gsdm, ColName)
)

CREATE TABLE GL_Tdgsml (
    Dynrbh char(4) NOT NULL DEFAULT 'PZ',
    Dygsbh int NOT NULL DEFAULT 1,
    Dygsmc varchar(50) NULL,
    sjr char(20) NOT NULL DEFAULT '',
    sjrq zw_date NOT NULL DEFAULT '',
    syrq zw_date NOT NULL DEFAULT '',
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
    CONSTRAINT PK_GL_Tdgsml PRIMARY KEY CLUSTERED (Dynrbh, Dygsbh)
)

CREATE TABLE GL_Tdgsnr (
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
    CONSTRAINT PK_GL_Tdgsnr PRIMARY KEY CLUSTERED (Dygsbh, FldName)
)

CREATE TABLE GL_Yhrjz (
    kjqj char(6) NOT NULL DEFAULT '',
    pzly char(2) NOT NULL DEFAULT '',
    pzh zw_pzh NOT NULL,
    flh smallint NOT NULL DEFAULT 0,
    kmdm zw_kmdm NOT NULL,
    pzrq zw_date NOT NULL,
    zy varchar(100),
    yspz char(16) NOT NULL DEFAULT '',
    jd char(2) NOT NULL DEFAULT '借',
    je float NOT NULL DEFAULT 0,
    bz zw_mark NOT NULL DEFAULT '0',
    CONSTRAINT PK_GL_Yhrjz PRIMARY KEY CLUSTERED (kjqj, pzly, pzh, flh)
)
CREATE INDEX i_GL_Yhrjz_1 ON GL_Yhrjz (kjqj, kmdm, pzly, pzh)
CREATE INDEX i_GL_Yhrjz_2 ON GL_Yhrjz (kjqj, kmdm, yspz, jd, je, bz)

CREATE TABLE GL_Yhdzd (
    kmdm zw_kmdm NOT NULL,
    dzdbh char(12) NOT NULL DEFAULT '',
    xh int NOT NULL DEFAULT 0,
    pzrq zw_date NOT NULL,
    zy varchar(100) NULL,
    yspz char(16) NOT NULL DEFAULT '',
    jd char(2) NOT NULL DEFAULT '借',
    je float NOT NULL DEFAULT 0,
    bz zw_mark NOT NULL DEFAULT '0',
    CONSTRAINT PK_GL_Yhdzd PRIMARY KEY CLUSTERED (dzdbh, kmdm, xh)
)
CREATE INDEX i_GL_Yhdzd ON GL_Yhdzd (kmdm, yspz, jd, je, bz)

CREATE TABLE GL_Yhzh (
    zh zw_kmdm NOT NULL,
    yhye float NOT NULL DEFAULT 0,
    bcye float NOT NULL DEFAULT 0,
    yjje float NOT NULL DEFAULT 0,
    ydje float NOT NULL DEFAULT 0,
    bjje float NOT NULL DEFAULT 0,
    bdje float NOT NULL DEFAULT 0,
    kmmc varchar(40) NULL,
    rq zw_date NOT NULL,
    CONSTRAINT PK_GL_Yhzh PRIMARY KEY CLUSTERED (zh)
)

CREATE TABLE GL_Yetjb (
    tjbh int NOT NULL DEFAULT 1,
    yrq zw_date NOT NULL,
    yzy char(20) NOT NULL DEFAULT '',
    jspz char(16) NOT NULL DEFAULT '',
    yjje float NOT NULL DEFAULT 0,
    ydje float NOT NULL DEFAULT 0,
    rrq zw_date NOT NULL,
    rzy char(20) NOT NULL DEFAULT '',
    yspz char(16) NOT NULL DEFAULT '',
    rjje float NOT NULL DEFAULT 0,
    rdje float NOT NULL DEFAULT 0,
    CONSTRAINT PK_GL_Yetjb PRIMARY KEY CLUSTERED (tjbh)
)

CREATE TABLE GL_Wlyw (
    gsdm zw_gsdm NOT NULL DEFAULT '',
    kjqj char(6) NOT NULL,
    pzly char(2) NOT NULL,
    pzh zw_pzh NOT NULL,
    pzrq zw_date NOT NULL,
    jsr zw_person NOT NULL,
    dzbz zw_mark NOT NULL DEFAULT '0',
    dzrq zw_date NOT NULL,
    flh smallint NOT NULL DEFAULT 1,
    xh int NOT NULL DEFAULT 1,
    zy varchar(100),
    kmdm zw_kmdm NOT NULL,
    wbdm zw_wbdm NOT NULL,
    hl float NOT NULL DEFAULT 1,
    wbje float NOT NULL DEFAULT 0,
    jd char(2) NOT NULL DEFAULT '借',
    je float NOT NULL DEFAULT 0,
    yspz char(16) NULL,
    sl float NOT NULL DEFAULT 0,
    dj float NOT NULL DEFAULT 0,
    bmdm zw_bmdm NOT NULL,
    wldm zw_dm NOT NULL,
    xmdm zw_xmdm NOT NULL,
    fzdm1 zw_fzdm NOT NULL,
    fzdm2 zw_fzdm NOT NULL,
    wldrq char(8) NULL,
    CONSTRAINT PK_GL_Wlyw PRIMARY KEY CLUSTERED (kmdm, wldm, kjqj, xh)
)
CREATE INDEX i_GL_Wlyw ON GL_Wlyw (kjqj, pzly, pzh, flh, gsdm)

CREATE TABLE GL_Jsgx (
    yhzh zw_kmdm NOT NULL,
    jsfs char(20) NOT NULL DEFAULT ' ',
    JsdhFrom int NOT NULL DEFAULT 1,
    JsdhTo int NOT NULL DEFAULT 1,
    Jsdhdm char(10) NOT NULL DEFAULT ' ',
    CONSTRAINT PK_GL_Jsgx PRIMARY KEY CLUSTERED (yhzh, jsfs)
)

CREATE TABLE GL_Wlkm (
    wllx char(1) NOT NULL DEFAULT '3',
    wldm zw_dm NOT NULL,
    kmdm zw_kmdm NOT NULL,
    CONSTRAINT PK_GL_Wlkm PRIMARY KEY CLUSTERED (wllx, wldm, kmdm)
)
CREATE INDEX i_GL_Wlkm_kmdm ON GL_Wlkm (kmdm, wllx, wldm)

CREATE TABLE GL_Qmdz_tmp (
    zzlx varchar(6) NULL,
    kmdm zw_kmdm NULL,
    kmjf float NULL,
    pzjf float NULL,
    kmdf float NULL,
    pzdf float NULL
)

COMMIT TRANSACTION
