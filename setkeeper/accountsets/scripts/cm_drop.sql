-- Removes the tables of the cashier module, each when it exists, except the account natures
-- CM_GL_kmxzlx (cm_dropnatures.sql), which the bills module keeps. One batch, run inside the
-- creation's transaction.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_bsqk') AND sysstat & 0xf = 3)
    DROP TABLE CM_bsqk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_BYJJHK') AND sysstat & 0xf = 3)
    DROP TABLE CM_BYJJHK
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('cm_CDHP') AND sysstat & 0xf = 3)
    DROP TABLE cm_CDHP
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Czrz') AND sysstat & 0xf = 3)
    DROP TABLE CM_Czrz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Czy') AND sysstat & 0xf = 3)
    DROP TABLE CM_Czy
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_FKzp') AND sysstat & 0xf = 3)
    DROP TABLE CM_FKzp
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Gn') AND sysstat & 0xf = 3)
    DROP TABLE CM_Gn
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_GnQx') AND sysstat & 0xf = 3)
    DROP TABLE CM_GnQx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_hdJS') AND sysstat & 0xf = 3)
    DROP TABLE CM_hdJS
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_jxqk') AND sysstat & 0xf = 3)
    DROP TABLE CM_jxqk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_kjqj') AND sysstat & 0xf = 3)
    DROP TABLE CM_kjqj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('cm_kmye') AND sysstat & 0xf = 3)
    DROP TABLE cm_kmye
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_KMYEK') AND sysstat & 0xf = 3)
    DROP TABLE CM_KMYEK
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Pzqx') AND sysstat & 0xf = 3)
    DROP TABLE CM_Pzqx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Qxkz') AND sysstat & 0xf = 3)
    DROP TABLE CM_Qxkz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_SFKXM') AND sysstat & 0xf = 3)
    DROP TABLE CM_SFKXM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_SFPD') AND sysstat & 0xf = 3)
    DROP TABLE CM_SFPD
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_SKzp') AND sysstat & 0xf = 3)
    DROP TABLE CM_SKzp
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_tscf') AND sysstat & 0xf = 3)
    DROP TABLE CM_tscf
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_txqk') AND sysstat & 0xf = 3)
    DROP TABLE CM_txqk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_wtsk') AND sysstat & 0xf = 3)
    DROP TABLE CM_wtsk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_XJDZD') AND sysstat & 0xf = 3)
    DROP TABLE CM_XJDZD
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_xjdzqkb') AND sysstat & 0xf = 3)
    DROP TABLE CM_xjdzqkb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_XJPDB') AND sysstat & 0xf = 3)
    DROP TABLE CM_XJPDB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_xjpdbgb') AND sysstat & 0xf = 3)
    DROP TABLE CM_xjpdbgb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_xjpdd') AND sysstat & 0xf = 3)
    DROP TABLE CM_xjpdd
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_XJRJZ') AND sysstat & 0xf = 3)
    DROP TABLE CM_XJRJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_YETJB') AND sysstat & 0xf = 3)
    DROP TABLE CM_YETJB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_yhbp') AND sysstat & 0xf = 3)
    DROP TABLE CM_yhbp
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Yhdzd') AND sysstat & 0xf = 3)
    DROP TABLE CM_Yhdzd
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('cm_yhhp') AND sysstat & 0xf = 3)
    DROP TABLE cm_yhhp
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_YHRJZ') AND sysstat & 0xf = 3)
    DROP TABLE CM_YHRJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('Cm_YHZH') AND sysstat & 0xf = 3)
    DROP TABLE Cm_YHZH
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_YHZL') AND sysstat & 0xf = 3)
    DROP TABLE CM_YHZL
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_zpgz') AND sysstat & 0xf = 3)
    DROP TABLE CM_zpgz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_ZTCS') AND sysstat & 0xf = 3)
    DROP TABLE CM_ZTCS
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Pzml') AND sysstat & 0xf = 3)
    DROP TABLE CM_Pzml
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('CM_Pznr') AND sysstat & 0xf = 3)
    DROP TABLE CM_Pznr
