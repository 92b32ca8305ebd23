-- Removes the funds module of an account set: its trigger, procedures, work table and tables,
-- each when it exists, renews its three user types and deletes its functions (500 to 899) and
-- the rights to them. The report tables shared with other modules stay. One batch, run inside
-- the creation's transaction.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('tdeletehkb') AND sysstat & 0xf = 8)
    DROP TRIGGER tdeletehkb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_lxjs') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_lxjs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_WriteJZBJ') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_WriteJZBJ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_WBHL') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_WBHL
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_JXKK') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_JXKK
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_JZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_JZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_Cal') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_Cal
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_YEMXB') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_YEMXB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZHLXMXB') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZHLXMXB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZFGJJMxb') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZFGJJMxb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_JJFKD') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_JJFKD
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZFGJJHzb') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZFGJJHzb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_JJJZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_JJJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_JJJXKK') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_JJJXKK
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZJFSE') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZJFSE
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_JJCal') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_JJCal
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_YEHZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_YEHZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZWJXJZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZWJXJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZWJXJXKK') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZWJXJXKK
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZJCHECK') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZJCHECK
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJSP_ZWCal') AND sysstat & 0xf = 4)
    DROP PROCEDURE ZJSP_ZWCal
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJT_YEHZB') AND sysstat & 0xf = 3)
    DROP TABLE ZJT_YEHZB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_JJZhjs') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_JJZhjs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Llsz') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Llsz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Llszzb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Llszzb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Jxrsz') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Jxrsz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Jxrszzb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Jxrszzb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Dwdy') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Dwdy
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Zhdy') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Zhdy
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Zhkm') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Zhkm
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Pzmb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Pzmb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_ZHXZ') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_ZHXZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Zhjs') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Zhjs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Jzlx') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Jzlx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Djlx') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Djlx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Dkb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Dkb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Savekb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Savekb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Hkb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Hkb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Jsb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Jsb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Cuikb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Cuikb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Cuiknrb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Cuiknrb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Nbcj') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Nbcj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Cjhk') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Cjhk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Qkb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Qkb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_QKLX') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_QKLX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_brbl') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_brbl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Xmdl') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Xmdl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Xmdlzb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Xmdlzb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Xmzhkm') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Xmzhkm
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('zj_Maxywbh') AND sysstat & 0xf = 3)
    DROP TABLE zj_Maxywbh
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Xxb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Xxb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Tdgsml') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Tdgsml
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Tdgsnr') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Tdgsnr
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Dkjh') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Dkjh
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Fktzd') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Fktzd
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_FKTZDTP') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_FKTZDTP
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Czml') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Czml
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Yhrjz') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Yhrjz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Yhdzd') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Yhdzd
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Yhzh') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Yhzh
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZJ_Yetjb') AND sysstat & 0xf = 3)
    DROP TABLE ZJ_Yetjb

IF EXISTS (SELECT * FROM systypes WHERE name = 'zj_zhdm')
    EXEC sp_droptype 'zj_zhdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zj_djh')
    EXEC sp_droptype 'zj_djh'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zj_person')
    EXEC sp_droptype 'zj_person'
EXEC sp_addtype 'zj_zhdm', 'char(30)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zj_djh', 'char(15)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zj_person', 'char(20)', 'NULL', 'dbo'

DELETE GL_GnQx WHERE GnID BETWEEN 500 AND 899
DELETE GL_Gn WHERE GnID BETWEEN 500 AND 899
