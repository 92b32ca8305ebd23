-- The tables of the budget module and the view of its report items that the analysis reads.
-- Each table is dropped first when it exists. Batches end at GO lines.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Czrz') AND sysstat & 0xf = 3)
    DROP TABLE BG_Czrz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Ztcs') AND sysstat & 0xf = 3)
    DROP TABLE BG_Ztcs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Szqxkz') AND sysstat & 0xf = 3)
    DROP TABLE BG_Szqxkz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_YsFa') AND sysstat & 0xf = 3)
    DROP TABLE BG_YsFa
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_BB') AND sysstat & 0xf = 3)
    DROP TABLE BG_BB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Bbxm') AND sysstat & 0xf = 3)
    DROP TABLE BG_Bbxm
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Cwzb') AND sysstat & 0xf = 3)
    DROP TABLE BG_Cwzb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_YSXX') AND sysstat & 0xf = 3)
    DROP TABLE BG_YSXX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_ZDYYSDX') AND sysstat & 0xf = 3)
    DROP TABLE BG_ZDYYSDX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_kmlx') AND sysstat & 0xf = 3)
    DROP TABLE BG_kmlx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Kmlxnr') AND sysstat & 0xf = 3)
    DROP TABLE BG_Kmlxnr
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Kmys') AND sysstat & 0xf = 3)
    DROP TABLE BG_Kmys
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Kmzj') AND sysstat & 0xf = 3)
    DROP TABLE BG_Kmzj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_FzJxys') AND sysstat & 0xf = 3)
    DROP TABLE BG_FzJxys
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_FzCFys') AND sysstat & 0xf = 3)
    DROP TABLE BG_FzCFys
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_fzJxzj') AND sysstat & 0xf = 3)
    DROP TABLE BG_fzJxzj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_fzCfzj') AND sysstat & 0xf = 3)
    DROP TABLE BG_fzCfzj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_YsFash') AND sysstat & 0xf = 3)
    DROP TABLE BG_YsFash
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Cfyssz') AND sysstat & 0xf = 3)
    DROP TABLE BG_Cfyssz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Szgs') AND sysstat & 0xf = 3)
    DROP TABLE BG_Szgs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Jedw') AND sysstat & 0xf = 3)
    DROP TABLE BG_Jedw
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Fzce') AND sysstat & 0xf = 3)
    DROP TABLE BG_Fzce
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Kmce') AND sysstat & 0xf = 3)
    DROP TABLE BG_Kmce
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Gdzbx') AND sysstat & 0xf = 3)
    DROP TABLE BG_Gdzbx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_Gdzbsj') AND sysstat & 0xf = 3)
    DROP TABLE BG_Gdzbsj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_BBJGSZ') AND sysstat & 0xf = 3)
    DROP TABLE BG_BBJGSZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BG_MODUSED') AND sysstat & 0xf = 3)
    DROP TABLE BG_MODUSED
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGVIEW_BBXM') AND sysstat & 0xf = 2)
    DROP VIEW BGVIEW_BBXM
GO
CREATE TABLE BG_Czrz (
    station char(30) NOT NULL DEFAULT '_',
    No int NOT NULL DEFAULT 1,
    name zw_person NOT NULL,
    date zw_date NOT NULL,
    zwrq zw_date NOT NULL,
    qssj char(8) NULL,
    zzsj char(8) NULL,
    cznr varchar(60) NULL,
    CONSTRAINT PK_BG_Czrz PRIMARY KEY CLUSTERED (Station, No)
)
CREATE INDEX IX_BG_Czrz_1 ON BG_Czrz (date, name)
CREATE INDEX IX_BG_Czrz_2 ON BG_Czrz (name, date)
GO
CREATE TABLE BG_Ztcs (
    Qyrq char(8) NOT NULL,
    YskzFa int NOT NULL,
    DqysFa int NULL,
    BwbXsws int NOT NULL DEFAULT 2,
    SlXsws int NOT NULL DEFAULT 2,
    Sjqxkz char(1) NOT NULL DEFAULT 'N',
    Szqxkz char(1) NOT NULL DEFAULT 'N',
    Qxszfs char(1) NOT NULL DEFAULT '0',
    MRJEDW char(20) NULL
)
GO
CREATE TABLE BG_Szqxkz (
    UserID int NOT NULL,
    Kzlx char(2) NOT NULL,
    kmdm zw_kmdm NOT NULL DEFAULT '_',
    Fzdm char(16) NOT NULL DEFAULT '_',
    Jdfx char(2) NOT NULL DEFAULT '処',
    MaxAdd float NOT NULL DEFAULT 0,
    MaxCut float NOT NULL DEFAULT 0,
    CONSTRAINT PK_BG_Szqxkz PRIMARY KEY CLUSTERED (UserID, Kzlx, Kmdm, Fzdm, Jdfx)
)
CREATE INDEX IX_BG_Szqxkz_1 ON BG_Szqxkz (kmdm, fzdm)
CREATE INDEX IX_BG_Szqxkz_2 ON BG_Szqxkz (fzdm, kmdm)
GO
CREATE TABLE BG_YsFa (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Fah int NOT NULL DEFAULT 1,
    Famc varchar(80) NOT NULL,
    Ysbz char(1) NOT NULL DEFAULT 'M',
    UpDownKM char(2) NOT NULL DEFAULT '=',
    UpDownBM char(2) NOT NULL DEFAULT '=',
    UpDownXM char(2) NOT NULL DEFAULT '=',
    UpDownXJLL char(2) NOT NULL DEFAULT '=',
    BM_FZ char(2) NOT NULL DEFAULT '=',
    XM_FZ char(2) NOT NULL DEFAULT '=',
    Bz varchar(255) NULL,
    CONSTRAINT PK_BG_YsFa PRIMARY KEY CLUSTERED (Gsdm, Fah)
)
GO
CREATE TABLE BG_BB (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Bbbh int NOT NULL DEFAULT 1,
    Bbmc varchar(50) NOT NULL,
    Bbxz char(1) NOT NULL DEFAULT '2',
    Bbly char(1) NOT NULL DEFAULT '1',
    XFontName char(30) NOT NULL DEFAULT '卜悶',
    XFontSize int NOT NULL DEFAULT 9,
    xFontColor int NOT NULL DEFAULT 0,
    xFontEffect int NOT NULL DEFAULT 0,
    Szgsdm int NULL,
    Bzdw char(80) NULL DEFAULT '',
    CONSTRAINT PK_BG_BB PRIMARY KEY CLUSTERED (Gsdm, Bbbh, bbmc)
)
GO
CREATE TABLE BG_Bbxm (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Bbbh int NOT NULL,
    Xmxh int NOT NULL DEFAULT 1,
    Xmbh int NOT NULL DEFAULT 1,
    Xmmc varchar(80) NOT NULL,
    Xsms varchar(80) NULL,
    Xmxz char(2) NULL DEFAULT 'Y',
    Formula text NULL,
    CONSTRAINT PK_BG_Bbxm PRIMARY KEY CLUSTERED (Gsdm, Bbbh, Xmbh)
)
GO
CREATE TABLE BG_Cwzb (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    zbxc int NOT NULL,
    zbbh int NOT NULL DEFAULT 1,
    Zbly char(1) NOT NULL DEFAULT '1',
    Zbmc char(50) NOT NULL,
    Formula text NULL,
    dw char(10) NULL,
    Szgsdm int NULL,
    Show char(1) NOT NULL DEFAULT 'N',
    Bz char(100) NULL,
    CONSTRAINT PK_BG_Cwzb PRIMARY KEY CLUSTERED (Gsdm, zbbh)
)
GO
CREATE TABLE BG_YSXX (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Ysxc int NOT NULL,
    Ysbh int NOT NULL DEFAULT 1,
    Ysmc varchar(40) NOT NULL,
    Ysly char(1) NOT NULL DEFAULT '1',
    Formula text NOT NULL,
    Szgsdm int NULL,
    Bz char(100) NULL,
    CONSTRAINT PK_BG_YSXX PRIMARY KEY CLUSTERED (Gsdm, Ysbh)
)
GO
CREATE TABLE BG_ZDYYSDX (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    DXDM zw_fzdm NOT NULL,
    DXMC varchar(80) NOT NULL,
    Formula text NULL,
    Bz varchar(80) NULL,
    CONSTRAINT PK_BG_ZDYYSDX PRIMARY KEY CLUSTERED (Gsdm, DXDM)
)
GO
CREATE TABLE BG_kmlx (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Lxdm zw_fzdm NOT NULL,
    Lxmc char(40) NOT NULL,
    Bz varchar(100) NULL,
    CONSTRAINT PK_BG_kmlx PRIMARY KEY CLUSTERED (Gsdm, lxdm)
)
GO
CREATE TABLE BG_Kmlxnr (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Lxdm zw_fzdm NOT NULL,
    kmdm zw_kmdm NOT NULL,
    CONSTRAINT PK_BG_Kmlxnr PRIMARY KEY CLUSTERED (Gsdm, lxdm, kmdm)
)
GO
CREATE TABLE BG_Kmys (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Kjnd char(4) NOT NULL,
    Ysblx char(4) NOT NULL DEFAULT 'KB',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Kmdm zw_kmdm NOT NULL,
    Fah int NOT NULL,
    Jdfx char(2) NOT NULL DEFAULT '処',
    Ys0 float NOT NULL DEFAULT 0,
    Zj0 float NOT NULL DEFAULT 0,
    Ys1 float NOT NULL DEFAULT 0,
    Zj1 float NOT NULL DEFAULT 0,
    Ys2 float NOT NULL DEFAULT 0,
    Zj2 float NOT NULL DEFAULT 0,
    Ys3 float NOT NULL DEFAULT 0,
    Zj3 float NOT NULL DEFAULT 0,
    Ys4 float NOT NULL DEFAULT 0,
    Zj4 float NOT NULL DEFAULT 0,
    Ys5 float NOT NULL DEFAULT 0,
    Zj5 float NOT NULL DEFAULT 0,
    Ys6 float NOT NULL DEFAULT 0,
    Zj6 float NOT NULL DEFAULT 0,
    Ys7 float NOT NULL DEFAULT 0,
    Zj7 float NOT NULL DEFAULT 0,
    Ys8 float NOT NULL DEFAULT 0,
    Zj8 float NOT NULL DEFAULT 0,
    Ys9 float NOT NULL DEFAULT 0,
    Zj9 float NOT NULL DEFAULT 0,
    Ys10 float NOT NULL DEFAULT 0,
    Zj10 float NOT NULL DEFAULT 0,
    Ys11 float NOT NULL DEFAULT 0,
    Zj11 float NOT NULL DEFAULT 0,
    Ys12 float NOT NULL DEFAULT 0,
    Zj12 float NOT NULL DEFAULT 0,
    Kzzt char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_BG_Kmys PRIMARY KEY CLUSTERED (Gsdm, Kjnd, Ysblx, Fah, wbdm, kmdm, Jdfx)
)
GO
CREATE TABLE BG_Kmzj (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Kjnd char(4) NOT NULL,
    Ysblx char(4) NOT NULL DEFAULT 'KB',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Kmdm zw_kmdm NOT NULL,
    Fah int NOT NULL,
    Jdfx char(2) NOT NULL DEFAULT '処',
    Zjqj tinyint NOT NULL,
    Zjbh int NOT NULL DEFAULT 1,
    Zjrq zw_date NOT NULL,
    Zjje float NOT NULL DEFAULT 0,
    Zjr_ID int NOT NULL,
    Bz varchar(255) NULL,
    CONSTRAINT PK_BG_Kmzj PRIMARY KEY CLUSTERED (Gsdm, Kjnd, Ysblx, Fah, kmdm, wbdm, Jdfx, Zjqj, Zjbh)
)
GO
CREATE TABLE BG_FzJxys (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Kjnd char(4) NOT NULL,
    Ysblx char(4) NOT NULL DEFAULT '0 B',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Fzdm1 zw_fzdm NOT NULL DEFAULT '_',
    fzdm2 zw_fzdm NOT NULL DEFAULT '_',
    Kmdm zw_kmdm NOT NULL,
    Fah int NOT NULL,
    Jdfx char(2) NOT NULL DEFAULT '処',
    Ys0 float NOT NULL DEFAULT 0,
    Zj0 float NOT NULL DEFAULT 0,
    Ys1 float NOT NULL DEFAULT 0,
    Zj1 float NOT NULL DEFAULT 0,
    Ys2 float NOT NULL DEFAULT 0,
    Zj2 float NOT NULL DEFAULT 0,
    Ys3 float NOT NULL DEFAULT 0,
    Zj3 float NOT NULL DEFAULT 0,
    Ys4 float NOT NULL DEFAULT 0,
    Zj4 float NOT NULL DEFAULT 0,
    Ys5 float NOT NULL DEFAULT 0,
    Zj5 float NOT NULL DEFAULT 0,
    Ys6 float NOT NULL DEFAULT 0,
    Zj6 float NOT NULL DEFAULT 0,
    Ys7 float NOT NULL DEFAULT 0,
    Zj7 float NOT NULL DEFAULT 0,
    Ys8 float NOT NULL DEFAULT 0,
    Zj8 float NOT NULL DEFAULT 0,
    Ys9 float NOT NULL DEFAULT 0,
    Zj9 float NOT NULL DEFAULT 0,
    Ys10 float NOT NULL DEFAULT 0,
    Zj10 float NOT NULL DEFAULT 0,
    Ys11 float NOT NULL DEFAULT 0,
    Zj11 float NOT NULL DEFAULT 0,
    Ys12 float NOT NULL DEFAULT 0,
    Zj12 float NOT NULL DEFAULT 0,
    Kzzt char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_BG_FzJxys PRIMARY KEY CLUSTERED (Gsdm, Kjnd, Ysblx, Fah, wbdm, fzdm1, fzdm2, kmdm, jdfx)
)
GO
CREATE TABLE BG_FzCFys (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Kjnd char(4) NOT NULL,
    Ysblx char(4) NOT NULL DEFAULT '0 B',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Fzdm1 zw_fzdm NOT NULL DEFAULT '_',
    fzdm2 zw_fzdm NOT NULL DEFAULT '_',
    Fah int NOT NULL,
    Ys0 float NOT NULL DEFAULT 0,
    Zj0 float NOT NULL DEFAULT 0,
    Ys1 float NOT NULL DEFAULT 0,
    Zj1 float NOT NULL DEFAULT 0,
    Ys2 float NOT NULL DEFAULT 0,
    Zj2 float NOT NULL DEFAULT 0,
    Ys3 float NOT NULL DEFAULT 0,
    Zj3 float NOT NULL DEFAULT 0,
    Ys4 float NOT NULL DEFAULT 0,
    Zj4 float NOT NULL DEFAULT 0,
    Ys5 float NOT NULL DEFAULT 0,
    Zj5 float NOT NULL DEFAULT 0,
    Ys6 float NOT NULL DEFAULT 0,
    Zj6 float NOT NULL DEFAULT 0,
    Ys7 float NOT NULL DEFAULT 0,
    Zj7 float NOT NULL DEFAULT 0,
    Ys8 float NOT NULL DEFAULT 0,
    Zj8 float NOT NULL DEFAULT 0,
    Ys9 float NOT NULL DEFAULT 0,
    Zj9 float NOT NULL DEFAULT 0,
    Ys10 float NOT NULL DEFAULT 0,
    Zj10 float NOT NULL DEFAULT 0,
    Ys11 float NOT NULL DEFAULT 0,
    Zj11 float NOT NULL DEFAULT 0,
    Ys12 float NOT NULL DEFAULT 0,
    Zj12 float NOT NULL DEFAULT 0,
    Kzzt char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_BG_FzCFys PRIMARY KEY CLUSTERED (Gsdm, Kjnd, Ysblx, Fah, wbdm, fzdm1, fzdm2)
)
GO
CREATE TABLE BG_fzJxzj (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Kjnd char(4) NOT NULL,
    Fah int NOT NULL,
    Ysblx char(4) NOT NULL DEFAULT '0 B',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Fzdm1 zw_fzdm NOT NULL DEFAULT '_',
    fzdm2 zw_fzdm NOT NULL DEFAULT '_',
    Kmdm zw_kmdm NOT NULL,
    Jdfx char(2) NOT NULL DEFAULT '処',
    Zjqj tinyint NOT NULL,
    Zjbh int NOT NULL DEFAULT 1,
    Zjrq zw_date NOT NULL,
    Zjje float NOT NULL DEFAULT 0,
    Zjr_ID int NOT NULL,
    Bz varchar(255) NULL,
    CONSTRAINT PK_BG_fzJxzj PRIMARY KEY CLUSTERED (Gsdm, Kjnd, Ysblx, Fah, Wbdm, fzdm1, fzdm2, kmdm, Jdfx, Zjqj, Zjbh)
)
GO
CREATE TABLE BG_fzCfzj (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Kjnd char(4) NOT NULL,
    Fah int NOT NULL,
    Ysblx char(4) NOT NULL DEFAULT '0 B',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Fzdm1 zw_fzdm NOT NULL DEFAULT '_',
    fzdm2 zw_fzdm NOT NULL DEFAULT '_',
    Zjqj tinyint NOT NULL,
    Zjbh int NOT NULL DEFAULT 1,
    Zjrq zw_date NOT NULL,
    Zjje float NOT NULL DEFAULT 0,
    Zjr_ID int NOT NULL,
    Bz varchar(255) NULL,
    CONSTRAINT PK_BG_fzCfzj PRIMARY KEY CLUSTERED (Gsdm, Kjnd, Ysblx, Fah, Wbdm, fzdm1, fzdm2, Zjqj, Zjbh)
)
GO
CREATE TABLE BG_YsFash (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Kjnd char(4) NOT NULL,
    Fah int NOT NULL DEFAULT 1,
    YSSh char(1) NOT NULL DEFAULT 'N',
    YSShr char(8) NULL,
    YSShrq char(4) NULL,
    ZJSh char(1) NOT NULL DEFAULT 'N',
    ZJShr char(8) NULL,
    ZJShrq char(4) NULL,
    CONSTRAINT PK_BG_YsFash PRIMARY KEY CLUSTERED (Gsdm, Kjnd, Fah)
)
GO
CREATE TABLE BG_Cfyssz (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Fah int NOT NULL DEFAULT 1,
    Kjnd char(4) NOT NULL DEFAULT '_',
    Type char(3) NOT NULL DEFAULT '0',
    Fzdm1 zw_fzdm NOT NULL DEFAULT '_',
    fzdm2 zw_fzdm NOT NULL DEFAULT '_',
    FH char(1) NOT NULL DEFAULT '+',
    Kmdm zw_kmdm NOT NULL,
    Jdfx char(2) NOT NULL DEFAULT '処',
    CONSTRAINT PK_BG_Cfyssz PRIMARY KEY CLUSTERED (Gsdm, Fah, kjnd, type, fzdm1, fzdm2, kmdm, jdfx)
)
GO
CREATE TABLE BG_Szgs (
    Szgsdm int NOT NULL DEFAULT 1,
    Szgsmc char(20) NOT NULL,
    Xsws int NOT NULL DEFAULT 2,
    CONSTRAINT PK_BG_Szgs PRIMARY KEY CLUSTERED (Szgsdm)
)
GO
CREATE TABLE BG_Jedw (
    Dwdm char(20) NOT NULL DEFAULT 'RmB',
    Dwmc char(20) NOT NULL,
    jbgx float NOT NULL DEFAULT 1.00,
    Jbdw char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_BG_Jedw PRIMARY KEY CLUSTERED (Dwdm)
)
GO
CREATE TABLE BG_Fzce (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    kjqj char(6) NOT NULL DEFAULT '_',
    Ceblx char(4) NOT NULL DEFAULT '0 B',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Fzdm1 zw_fzdm NOT NULL DEFAULT '_',
    fzdm2 zw_fzdm NOT NULL DEFAULT '_',
    Fah int NOT NULL,
    Kmdm zw_kmdm NOT NULL,
    Cefx char(2) NOT NULL DEFAULT 'JD',
    Ce float NULL DEFAULT 0,
    CONSTRAINT PK_BG_Fzce PRIMARY KEY CLUSTERED (Gsdm, kjqj, ceblx, fah, Wbdm, fzdm1, fzdm2, kmdm, Cefx)
)
GO
CREATE TABLE BG_Kmce (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    kjqj char(6) NOT NULL DEFAULT '_',
    Fah int NOT NULL,
    Ceblx char(4) NOT NULL DEFAULT 'KB',
    wbdm zw_wbdm NOT NULL DEFAULT '_',
    Kmdm zw_kmdm NOT NULL,
    Cefx char(2) NOT NULL DEFAULT 'JD',
    Ce float NULL DEFAULT 0,
    CONSTRAINT PK_BG_Kmce PRIMARY KEY CLUSTERED (Gsdm, kjqj, fah, ceblx, wbdm, kmdm, Cefx)
)
GO
CREATE TABLE BG_Gdzbx (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Zbxdm char(20) NOT NULL DEFAULT 'G01',
    Zbxmc char(40) NOT NULL,
    BZ char(80) NULL,
    CONSTRAINT PK_BG_Gdzbx PRIMARY KEY CLUSTERED (Gsdm, Zbxdm)
)
GO
CREATE TABLE BG_Gdzbsj (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Zbxdm char(20) NOT NULL,
    kjnd char(4) NOT NULL,
    Qjlx char(1) NOT NULL DEFAULT 'M',
    Sj1 float NOT NULL DEFAULT 0,
    Sj2 float NOT NULL DEFAULT 0,
    Sj3 float NOT NULL DEFAULT 0,
    Sj4 float NOT NULL DEFAULT 0,
    Sj5 float NOT NULL DEFAULT 0,
    Sj6 float NOT NULL DEFAULT 0,
    Sj7 float NOT NULL DEFAULT 0,
    Sj8 float NOT NULL DEFAULT 0,
    Sj9 float NOT NULL DEFAULT 0,
    Sj10 float NOT NULL DEFAULT 0,
    Sj11 float NOT NULL DEFAULT 0,
    Sj12 float NOT NULL DEFAULT 0,
    CONSTRAINT PK_BG_Gdzbsj PRIMARY KEY CLUSTERED (Gsdm, Zbxdm, kjnd, Qjlx)
)
GO
CREATE TABLE BG_BBJGSZ (
    Gsdm zw_gsdm NOT NULL DEFAULT '_',
    Bbbh int NOT NULL,
    Xmbh int NOT NULL,
    Father int NULL,
    bz char(1) NOT NULL DEFAULT '1',
    CONSTRAINT PK_BG_BBJGSZ PRIMARY KEY CLUSTERED (Gsdm, Bbbh, Xmbh)
)
GO
CREATE TABLE BG_MODUSED (
    MOD_ID int NOT NULL,
    MOD_NAME varchar(40) NOT NULL,
    StationName varchar(40) NOT NULL DEFAULT '',
    OPEN_ZT int NOT NULL DEFAULT 0,
    CONSTRAINT PK_BG_MODUSED PRIMARY KEY CLUSTERED (MOD_ID)
)
GO
-- The items of every report with the report's name.
CREATE VIEW BGVIEW_BBXM AS
SELECT x.Gsdm, x.Bbbh, b.Bbmc, x.Xmxh, x.Xmbh, x.Xmmc, x.Xsms, x.Xmxz, x.Formula
FROM BG_Bbxm x JOIN BG_BB b ON b.Gsdm = x.Gsdm AND b.Bbbh = x.Bbbh
GO
