-- The payroll procedures of an account set, in batches ended by GO lines. Among them the
-- payroll's usage checks of shared codes: the general ledger's guarded deletions call each
-- gzsp_del* check that exists with the company, the code and a result that names the payroll
-- table still using the code (empty: none).

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delbmdm' AND type = 'P')
    DROP PROCEDURE gzsp_delbmdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delzydm' AND type = 'P')
    DROP PROCEDURE gzsp_delzydm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delkmdm' AND type = 'P')
    DROP PROCEDURE gzsp_delkmdm
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'gzsp_delpzlxdm' AND type = 'P')
    DROP PROCEDURE gzsp_delpzlxdm
GO

CREATE PROCEDURE gzsp_delbmdm @gsdm varchar(12), @bmdm char(12), @result varchar(30) OUTPUT
AS
-- A department is in use while pay records, payroll employees, allocations or the items of a
-- department name it.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Gz WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_Gz'
ELSE IF EXISTS (SELECT * FROM GZ_Zyxx WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_Zyxx'
ELSE IF EXISTS (SELECT * FROM GZ_Gzft WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_Gzft'
ELSE IF EXISTS (SELECT * FROM GZ_BMGZXMSZ WHERE gsdm = @gsdm AND bmdm = @bmdm) SELECT @result = 'GZ_BMGZXMSZ'
GO

CREATE PROCEDURE gzsp_delzydm @gsdm varchar(12), @zydm char(6), @result varchar(30) OUTPUT
AS
-- A staff member is in use while pay records name the code.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Gz WHERE gsdm = @gsdm AND zydm = @zydm) SELECT @result = 'GZ_Gz'
GO

CREATE PROCEDURE gzsp_delkmdm @gsdm varchar(12), @kmdm char(16), @result varchar(30) OUTPUT
AS
-- An account is in use while an allocation or a generated pay voucher books on it.
SET NOCOUNT ON
IF @gsdm IS NULL OR @gsdm = '_' SELECT @gsdm = ''
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Gzft WHERE gsdm = @gsdm AND (jfkm = @kmdm OR dfkm = @kmdm))
    SELECT @result = 'GZ_Gzft'
ELSE IF EXISTS (SELECT * FROM GZ_GZTFPZSC WHERE gsdm = @gsdm AND (jfkm = @kmdm OR dfkm = @kmdm))
    SELECT @result = 'GZ_GZTFPZSC'
GO

CREATE PROCEDURE gzsp_delpzlxdm @gsdm varchar(12), @pzlxdm char(4), @result varchar(30) OUTPUT
AS
-- A voucher type is in use while the payroll parameters book pay vouchers with it.
SET NOCOUNT ON
SELECT @result = ''
IF EXISTS (SELECT * FROM GZ_Ztcs WHERE pzlxdm = @pzlxdm) SELECT @result = 'GZ_Ztcs'
GO
