-- Removes the fixed-asset procedures, the card trigger and the fixed-asset tables of an
-- account set, each when it exists. The report tables shared with other modules stay.
-- One batch in one transaction.

BEGIN TRANSACTION

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('TG_FA_KP_Update') AND sysstat & 0xf = 8)
    DROP TRIGGER TG_FA_KP_Update
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_RestKPdata') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_RestKPdata
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPBalances') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPBalances
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_SP_GDQZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_SP_GDQZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_GDZC') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_GDZC
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_GDSumData') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_GDSumData
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPRollBack') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPRollBack
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPZJdata') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPZJdata
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPMonthFigures') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPMonthFigures
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPTwoPeriodFigures') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPTwoPeriodFigures
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_JSRESTKPDATA') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_JSRESTKPDATA
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_BMGDQZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_BMGDQZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_BMLBMXSJ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_BMLBMXSJ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_SYZKHZMXSJ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_SYZKHZMXSJ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_UNCLOSE') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_UNCLOSE
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_KPINPUT') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_KPINPUT
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_KPLBSumData') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_KPLBSumData
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPAlldata') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPAlldata
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_BMZC') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_BMZC
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_LBHZMXSJ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_LBHZMXSJ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_ONEKPDATA') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_ONEKPDATA
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_BMLBMXQZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_BMLBMXQZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_SYZKMXQZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_SYZKMXQZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_SYZKQZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_SYZKQZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FAGDDATA') AND sysstat & 0xf = 4)
    DROP PROCEDURE FAGDDATA
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_BMHZTJB') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_BMHZTJB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_LBHZTJB') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_LBHZTJB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_GDZCData') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_GDZCData
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_JTKPLBData') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_JTKPLBData
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_JTKPZKData') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_JTKPZKData
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_BDSHXH') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_BDSHXH
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_KPDATAQM') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_KPDATAQM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_JTKPDATAQM') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_JTKPDATAQM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_GDSumMonthByCode') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_GDSumMonthByCode
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Bdd') AND sysstat & 0xf = 3)
    DROP TABLE FA_Bdd
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Bmzj') AND sysstat & 0xf = 3)
    DROP TABLE FA_Bmzj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Fssb') AND sysstat & 0xf = 3)
    DROP TABLE FA_Fssb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Gdlb') AND sysstat & 0xf = 3)
    DROP TABLE FA_Gdlb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Gzl') AND sysstat & 0xf = 3)
    DROP TABLE FA_Gzl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Kp') AND sysstat & 0xf = 3)
    DROP TABLE FA_Kp
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_KpBak') AND sysstat & 0xf = 3)
    DROP TABLE FA_KpBak
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Kpjg') AND sysstat & 0xf = 3)
    DROP TABLE FA_Kpjg
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Pz') AND sysstat & 0xf = 3)
    DROP TABLE FA_Pz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_rq') AND sysstat & 0xf = 3)
    DROP TABLE FA_rq
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Syzk') AND sysstat & 0xf = 3)
    DROP TABLE FA_Syzk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Ys') AND sysstat & 0xf = 3)
    DROP TABLE FA_Ys
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Yslb') AND sysstat & 0xf = 3)
    DROP TABLE FA_Yslb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Zjff') AND sysstat & 0xf = 3)
    DROP TABLE FA_Zjff
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Zjfp') AND sysstat & 0xf = 3)
    DROP TABLE FA_Zjfp
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Zjfs') AND sysstat & 0xf = 3)
    DROP TABLE FA_Zjfs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Ztcs') AND sysstat & 0xf = 3)
    DROP TABLE FA_Ztcs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_Ysout') AND sysstat & 0xf = 3)
    DROP TABLE FA_Ysout

COMMIT TRANSACTION
