-- Removes the general-ledger procedures, tables and user types of an account set and creates
-- the user types again. One batch in one transaction; each object is removed only when it
-- exists, so the script also runs on a new, empty database.

BEGIN TRANSACTION

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_SortPZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_SortPZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_PZNotePad') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_PZNotePad
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_PZHZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_PZHZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_KMYS') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_KMYS
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_FZYS') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_FZYS
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_KMZJS') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_KMZJS
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DWWLFZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DWWLFZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_KMZXFX') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_KMZXFX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_QMJZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_QMJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_QMFJZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_QMFJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_QMDZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_QMDZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_XJLLTJ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_XJLLTJ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_PZYJZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_PZYJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_PZKSJZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_PZKSJZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_PeriodBalances') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_PeriodBalances
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELZY') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELZY
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELXM') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELXM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELXJLLXM') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELXJLLXM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELWB') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELWB
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELPZLX') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELPZLX
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELKM') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELKM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELFZSM') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELFZSM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELFZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELFZ
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELDW') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELDW
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELCZY') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELCZY
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PUBSP_DELBM') AND sysstat & 0xf = 4)
    DROP PROCEDURE PUBSP_DELBM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELKMDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELKMDM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELBMDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELBMDM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELXMDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELXMDM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELDWDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELDWDM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELWBDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELWBDM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELPZLXDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELPZLXDM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELZYDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELZYDM
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GLSP_DELFZDM') AND sysstat & 0xf = 4)
    DROP PROCEDURE GLSP_DELFZDM

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_kmmxfl') AND sysstat & 0xf = 3)
    DROP TABLE GL_kmmxfl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubHsdw') AND sysstat & 0xf = 3)
    DROP TABLE PubHsdw
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Jldwxx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Jldwxx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubBizh') AND sysstat & 0xf = 3)
    DROP TABLE PubBizh
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubHlb') AND sysstat & 0xf = 3)
    DROP TABLE PubHlb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubKjqj') AND sysstat & 0xf = 3)
    DROP TABLE PubKjqj
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Kmxx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Kmxx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Ffkmgx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Ffkmgx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Kmzxx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Kmzxx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Kmznr') AND sysstat & 0xf = 3)
    DROP TABLE GL_Kmznr
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubDqzl') AND sysstat & 0xf = 3)
    DROP TABLE PubDqzl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubKszl') AND sysstat & 0xf = 3)
    DROP TABLE PubKszl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubGszl') AND sysstat & 0xf = 3)
    DROP TABLE PubGszl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubBmxx') AND sysstat & 0xf = 3)
    DROP TABLE PubBmxx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubZyxx') AND sysstat & 0xf = 3)
    DROP TABLE PubZyxx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Xjllxm') AND sysstat & 0xf = 3)
    DROP TABLE GL_Xjllxm
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Fzxlb') AND sysstat & 0xf = 3)
    DROP TABLE GL_Fzxlb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Fzxzl') AND sysstat & 0xf = 3)
    DROP TABLE GL_Fzxzl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Fzsmx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Fzsmx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Xmzl') AND sysstat & 0xf = 3)
    DROP TABLE GL_Xmzl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Xmkm') AND sysstat & 0xf = 3)
    DROP TABLE GL_Xmkm
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('PubPzly') AND sysstat & 0xf = 3)
    DROP TABLE PubPzly
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pzlx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pzlx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Zdfl') AND sysstat & 0xf = 3)
    DROP TABLE GL_Zdfl
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pzzy') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pzzy
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_DmSyzt') AND sysstat & 0xf = 3)
    DROP TABLE GL_DmSyzt
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Czy') AND sysstat & 0xf = 3)
    DROP TABLE GL_Czy
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Gn') AND sysstat & 0xf = 3)
    DROP TABLE GL_Gn
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_GnQx') AND sysstat & 0xf = 3)
    DROP TABLE GL_GnQx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Qxkz') AND sysstat & 0xf = 3)
    DROP TABLE GL_Qxkz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pzqx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pzqx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Kjcz') AND sysstat & 0xf = 3)
    DROP TABLE GL_Kjcz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Language') AND sysstat & 0xf = 3)
    DROP TABLE GL_Language
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Czrz') AND sysstat & 0xf = 3)
    DROP TABLE GL_Czrz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_MailUsers') AND sysstat & 0xf = 3)
    DROP TABLE GL_MailUsers
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Mails') AND sysstat & 0xf = 3)
    DROP TABLE GL_Mails
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Ztcs') AND sysstat & 0xf = 3)
    DROP TABLE GL_Ztcs
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Bz') AND sysstat & 0xf = 3)
    DROP TABLE GL_Bz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pzml') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pzml
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pznr') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pznr
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pzflmx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pzflmx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pzml_bk') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pzml_bk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pznr_bk') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pznr_bk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Pzflmx_bk') AND sysstat & 0xf = 3)
    DROP TABLE GL_Pzflmx_bk
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Kmye') AND sysstat & 0xf = 3)
    DROP TABLE GL_Kmye
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Kmyek') AND sysstat & 0xf = 3)
    DROP TABLE GL_Kmyek
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_PZHZTemp') AND sysstat & 0xf = 3)
    DROP TABLE GL_PZHZTemp
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Fzye') AND sysstat & 0xf = 3)
    DROP TABLE GL_Fzye
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Fzyek') AND sysstat & 0xf = 3)
    DROP TABLE GL_Fzyek
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Xmlje') AND sysstat & 0xf = 3)
    DROP TABLE GL_Xmlje
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Xmljek') AND sysstat & 0xf = 3)
    DROP TABLE GL_Xmljek
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Kmys') AND sysstat & 0xf = 3)
    DROP TABLE GL_Kmys
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Fzys') AND sysstat & 0xf = 3)
    DROP TABLE GL_Fzys
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Dlzgsml') AND sysstat & 0xf = 3)
    DROP TABLE GL_Dlzgsml
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Dlzgsnr') AND sysstat & 0xf = 3)
    DROP TABLE GL_Dlzgsnr
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Tdgsml') AND sysstat & 0xf = 3)
    DROP TABLE GL_Tdgsml
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Tdgsnr') AND sysstat & 0xf = 3)
    DROP TABLE GL_Tdgsnr
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Yhrjz') AND sysstat & 0xf = 3)
    DROP TABLE GL_Yhrjz
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Yhdzd') AND sysstat & 0xf = 3)
    DROP TABLE GL_Yhdzd
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Yhzh') AND sysstat & 0xf = 3)
    DROP TABLE GL_Yhzh
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Yetjb') AND sysstat & 0xf = 3)
    DROP TABLE GL_Yetjb
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Wlyw') AND sysstat & 0xf = 3)
    DROP TABLE GL_Wlyw
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Jsgx') AND sysstat & 0xf = 3)
    DROP TABLE GL_Jsgx
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Wlkm') AND sysstat & 0xf = 3)
    DROP TABLE GL_Wlkm
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('GL_Qmdz_tmp') AND sysstat & 0xf = 3)
    DROP TABLE GL_Qmdz_tmp

IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_gsdm')
    EXEC sp_droptype 'zw_gsdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_bmdm')
    EXEC sp_droptype 'zw_bmdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_date')
    EXEC sp_droptype 'zw_date'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_djh')
    EXEC sp_droptype 'zw_djh'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_dqdm')
    EXEC sp_droptype 'zw_dqdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_dwdm')
    EXEC sp_droptype 'zw_dwdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_dwmc')
    EXEC sp_droptype 'zw_dwmc'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_fzdm')
    EXEC sp_droptype 'zw_fzdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_kmdm')
    EXEC sp_droptype 'zw_kmdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_mark')
    EXEC sp_droptype 'zw_mark'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_person')
    EXEC sp_droptype 'zw_person'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_pzh')
    EXEC sp_droptype 'zw_pzh'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_unit')
    EXEC sp_droptype 'zw_unit'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_wbdm')
    EXEC sp_droptype 'zw_wbdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_xmdm')
    EXEC sp_droptype 'zw_xmdm'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_yhzh')
    EXEC sp_droptype 'zw_yhzh'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_sh')
    EXEC sp_droptype 'zw_sh'
IF EXISTS (SELECT * FROM systypes WHERE name = 'zw_dm')
    EXEC sp_droptype 'zw_dm'

EXEC sp_addtype 'zw_gsdm', 'char(12)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_bmdm', 'char(12)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_date', 'char(8)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_djh', 'char(15)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_dqdm', 'char(12)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_dwdm', 'char(12)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_dwmc', 'varchar(40)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_fzdm', 'char(12)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_kmdm', 'char(16)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_mark', 'char(1)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_person', 'char(8)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_pzh', 'char(10)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_unit', 'char(8)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_wbdm', 'char(4)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_xmdm', 'char(12)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_yhzh', 'char(30)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_sh', 'char(15)', 'NOT NULL', 'dbo'
EXEC sp_addtype 'zw_dm', 'char(20)', 'NOT NULL', 'dbo'

COMMIT TRANSACTION
