-- The tables of the bills module, each dropped first when it exists. One batch, run inside the
-- creation's transaction.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_PJLXDY') AND sysstat & 0xf = 3)
    DROP TABLE PJ_PJLXDY
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_PJXX') AND sysstat & 0xf = 3)
    DROP TABLE PJ_PJXX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_PJPCB') AND sysstat & 0xf = 3)
    DROP TABLE PJ_PJPCB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_YHRJZ') AND sysstat & 0xf = 3)
    DROP TABLE PJ_YHRJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_Gn') AND sysstat & 0xf = 3)
    DROP TABLE PJ_Gn
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_GnQx') AND sysstat & 0xf = 3)
    DROP TABLE PJ_GnQx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_Czy') AND sysstat & 0xf = 3)
    DROP TABLE PJ_Czy
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_ZTCS') AND sysstat & 0xf = 3)
    DROP TABLE PJ_ZTCS
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PJ_PJDJB') AND sysstat & 0xf = 3)
    DROP TABLE PJ_PJDJB

CREATE TABLE PJ_PJLXDY (
    PJLXDM char(2) NOT NULL DEFAULT '',
    PJLXMC char(20) NULL DEFAULT '',
    MBFS char(5) NULL DEFAULT '',
    YHMC varchar(50) NULL DEFAULT '',
    YHZH char(30) NULL DEFAULT '',
    SYZT char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_PJ_PJLXDY PRIMARY KEY CLUSTERED (PJLXDM)
)

CREATE TABLE PJ_PJXX (
    PJLXDM char(2) NOT NULL DEFAULT '',
    YHZH char(30) NULL DEFAULT '',
    PJHM char(16) NOT NULL DEFAULT 0,
    GRDW char(12) NOT NULL DEFAULT '',
    JSRXM char(20) NULL DEFAULT '',
    GRRQ char(8) NULL DEFAULT '',
    GRBZ char(30) NULL DEFAULT '',
    LYDW char(12) NOT NULL DEFAULT '',
    LYRXM char(20) NULL DEFAULT '',
    LYRQ char(8) NULL DEFAULT '',
    LYYT char(20) NULL DEFAULT '',
    XEJE char(16) NULL DEFAULT '',
    LYBZ char(20) NULL DEFAULT '',
    BSDW char(12) NOT NULL DEFAULT '',
    BSRXM char(20) NULL DEFAULT '',
    BSRQ char(8) NULL DEFAULT '',
    BSYY char(40) NULL DEFAULT '',
    BSBZ char(40) NULL DEFAULT '',
    SYDW char(12) NOT NULL DEFAULT '',
    SYRQ char(8) NULL DEFAULT '',
    SKRQC char(20) NOT NULL DEFAULT '',
    SKRKHYH char(50) NULL DEFAULT '',
    SKRZH char(30) NULL DEFAULT '',
    SYJE float NOT NULL DEFAULT 0.00,
    SYRXM char(20) NULL DEFAULT '',
    SYYT char(20) NULL DEFAULT '',
    SHRXM char(20) NULL DEFAULT '',
    SYBZ char(20) NULL DEFAULT '',
    HXZT char(1) NULL DEFAULT '0',
    SYZT char(1) NULL DEFAULT '0',
    SCZT char(1) NULL DEFAULT '0',
    BYZD char(10) NULL DEFAULT '',
    XLDW char(12) NULL DEFAULT '',
    XLRXM char(20) NULL DEFAULT '',
    XLRQ char(8) NULL DEFAULT '',
    XLYT char(20) NULL DEFAULT '',
    XLBZ char(20) NULL DEFAULT '',
    XLZT char(1) NULL DEFAULT '0',
    CONSTRAINT PK_PJ_PJXX PRIMARY KEY CLUSTERED (PJLXDM, PJHM)
)

CREATE TABLE PJ_PJPCB (
    PJLXDM char(2) NOT NULL DEFAULT '',
    QSHM char(20) NULL DEFAULT '',
    ZZHM char(20) NULL DEFAULT '',
    RGZS int NULL DEFAULT 0,
    LYS int NULL DEFAULT 0,
    KCS int NULL DEFAULT 0,
    SJKCS int NULL DEFAULT 0,
    PKS int NULL DEFAULT 0,
    PKYY char(20) NULL DEFAULT '',
    BZ char(20) NULL DEFAULT '',
    HXS int NULL DEFAULT 0,
    SJHXS int NULL DEFAULT 0,
    BSS int NULL DEFAULT 0,
    SJBSS int NULL DEFAULT 0,
    CONSTRAINT PK_PJ_PJPCB PRIMARY KEY CLUSTERED (PJLXDM)
)

CREATE TABLE PJ_YHRJZ (
    PJHM char(16) NOT NULL DEFAULT 0,
    PJLXDM char(2) NOT NULL DEFAULT '',
    PJLXMC char(20) NULL DEFAULT '',
    YHMC varchar(50) NULL DEFAULT '',
    YHZH char(30) NULL DEFAULT '',
    KMDM char(16) NULL DEFAULT '',
    BMDM char(12) NULL DEFAULT '',
    KJQJ char(8) NULL DEFAULT '',
    JE float NULL DEFAULT 0.00,
    PZH char(16) NULL DEFAULT '',
    HXZT char(1) NULL DEFAULT '0'
)

CREATE TABLE PJ_Gn (
    GnID int NOT NULL,
    GnScript char(30) NULL,
    CONSTRAINT PK_PJ_Gn PRIMARY KEY CLUSTERED (GnID)
)

CREATE TABLE PJ_GnQx (
    UserID int NOT NULL,
    GnID int NOT NULL,
    CONSTRAINT PK_PJ_GnQx PRIMARY KEY CLUSTERED (UserID, GnID)
)

CREATE TABLE PJ_Czy (
    ID int NOT NULL,
    name char(10) NOT NULL,
    grpScript varchar(60) NULL,
    password char(12) NOT NULL,
    type zw_mark NULL DEFAULT '0',
    groupID int NOT NULL,
    syzt zw_mark NULL DEFAULT '0',
    KzQx char(24) NOT NULL,
    CONSTRAINT PK_PJ_Czy PRIMARY KEY CLUSTERED (ID)
)
CREATE UNIQUE INDEX IX_PJ_Czy_1 ON PJ_Czy (name)
CREATE UNIQUE INDEX IX_PJ_Czy_2 ON PJ_Czy (groupID, ID)

CREATE TABLE PJ_ZTCS (
    Qykjqj char(6) NOT NULL DEFAULT '',
    Jzr char(20) NOT NULL DEFAULT '',
    Jzrq char(8) NOT NULL DEFAULT '',
    Closed char(2) NULL DEFAULT '',
    Option1 char(2) NULL DEFAULT '',
    Option2 char(2) NULL DEFAULT ''
)

CREATE TABLE PJ_PJDJB (
    LYDW char(12) NULL DEFAULT '',
    LYRXM char(20) NULL DEFAULT '',
    LYRQ char(8) NULL DEFAULT '',
    PJLXDM char(2) NOT NULL DEFAULT '',
    QSHM char(16) NOT NULL DEFAULT '',
    ZZHM char(16) NOT NULL DEFAULT '',
    PJGLY char(20) NULL DEFAULT '',
    BZ char(20) NULL DEFAULT '',
    LYYT char(20) NULL DEFAULT '',
    XEJE char(16) NULL DEFAULT '',
    SYZT char(1) NOT NULL DEFAULT '0',
    pjid numeric(18,0) NOT NULL
)
