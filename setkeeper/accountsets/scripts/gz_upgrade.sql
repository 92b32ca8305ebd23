-- Brings the payroll module of an older account set up to what the payroll client reads: the
-- summary mark of the categories, the identity-card, post, title and budget-subject columns of
-- the pay rows and the employees, the employees' photo column, the five items of those columns in every category, and the
-- voucher source GZ. Each step is done only where it is missing, so the script may run again.
-- One batch.

IF COL_LENGTH('GZ_Gzlb', 'hzbz') IS NULL ALTER TABLE GZ_Gzlb ADD hzbz char(1) NOT NULL DEFAULT '1'
IF COL_LENGTH('GZ_Gz', 'sfzh') IS NULL ALTER TABLE GZ_Gz ADD sfzh char(18) NOT NULL DEFAULT ''
IF COL_LENGTH('GZ_Gz', 'zc') IS NULL ALTER TABLE GZ_Gz ADD zc char(24) NULL
IF COL_LENGTH('GZ_Gz', 'zw') IS NULL ALTER TABLE GZ_Gz ADD zw char(24) NULL
IF COL_LENGTH('GZ_Gz', 'yskmdm') IS NULL ALTER TABLE GZ_Gz ADD yskmdm char(24) NOT NULL DEFAULT ''
IF COL_LENGTH('GZ_Gz', 'yskmmc') IS NULL ALTER TABLE GZ_Gz ADD yskmmc char(50) NOT NULL DEFAULT ''
IF COL_LENGTH('GZ_Zyxx', 'sfzh') IS NULL ALTER TABLE GZ_Zyxx ADD sfzh char(18) NOT NULL DEFAULT ''
IF COL_LENGTH('GZ_Zyxx', 'yskmdm') IS NULL ALTER TABLE GZ_Zyxx ADD yskmdm char(24) NOT NULL DEFAULT ''
IF COL_LENGTH('GZ_Zyxx', 'yskmmc') IS NULL ALTER TABLE GZ_Zyxx ADD yskmmc char(50) NOT NULL DEFAULT ''
IF COL_LENGTH('GZ_Zyxx', 'zyzp') IS NULL ALTER TABLE GZ_Zyxx ADD zyzp image NULL

INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs)
SELECT c.gsdm, c.lbdm, c.lbmc, i.gzdm, i.name, i.FieldName, 'C', i.FieldLen, 0, '1', '1', '0', ' '
FROM GZ_Gzlb c,
     (SELECT 33 gzdm, '预算科目代码' name, 'yskmdm' FieldName, 24 FieldLen
      UNION ALL SELECT 34, '预算科目名称', 'yskmmc', 50
      UNION ALL SELECT 35, '身份证号码', 'sfzh', 18
      UNION ALL SELECT 36, '职务', 'zw', 24
      UNION ALL SELECT 37, '职称', 'zc', 24) i
WHERE NOT EXISTS (SELECT * FROM GZ_Ysgzx y WHERE y.gsdm = c.gsdm AND y.lbdm = c.lbdm
                  AND (y.gzdm = i.gzdm OR y.FieldName = i.FieldName))

IF NOT EXISTS (SELECT * FROM PubPzly WHERE pzlydm = 'GZ') UPDATE PubPzly SET pzlydm = 'GZ' WHERE pzlydm = 'PR'
