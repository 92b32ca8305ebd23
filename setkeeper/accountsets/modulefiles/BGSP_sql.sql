-- The procedures of the budget module. Each is dropped first when it exists; batches end at GO
-- lines. Parameters of a user type are declared by its base type. The analysis engine calls
-- BGSP_BXWXQS, BGSP_KMQS, BGSP_FXJCQS and BGSP_KMZQS by name and reads their Result.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_IsKMYSTrue') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_IsKMYSTrue
GO
CREATE PROCEDURE BGSP_IsKMYSTrue @Gsdm char(4), @iFAH int, @KJND char(4), @KMDM char(12), @YSFX char(2), @CZLX char(2), @CZQJ char(2), @FYSS00 float, @FYSS01 float, @FYSS02 float, @FYSS03 float, @FYSS04 float, @FYSS05 float, @FYSS06 float, @FYSS07 float, @FYSS08 float, @FYSS09 float, @FYSS10 float, @FYSS11 float, @FYSS12 float AS
-- 1 when the year's budget of the account with its siblings would exceed its upper account's
-- under a plan whose upper accounts bound the lower ones, else 0.
DECLARE @upper float, @lower float
IF NOT EXISTS (SELECT * FROM BG_YsFa WHERE Fah = @iFAH AND UpDownKM = '>=') RETURN 0
SELECT @upper = SUM(Ys0 + Zj0) FROM BG_Kmys WHERE Fah = @iFAH AND Kjnd = @KJND AND Jdfx = @YSFX
    AND RTRIM(Kmdm) = LEFT(@KMDM, LEN(RTRIM(@KMDM)) - 2)
IF @upper IS NULL RETURN 0
SELECT @lower = ISNULL(SUM(Ys0 + Zj0), 0) + @FYSS00 FROM BG_Kmys WHERE Fah = @iFAH AND Kjnd = @KJND AND Jdfx = @YSFX
    AND Kmdm LIKE LEFT(@KMDM, LEN(RTRIM(@KMDM)) - 2) + '%' AND RTRIM(Kmdm) <> RTRIM(@KMDM)
    AND LEN(RTRIM(Kmdm)) = LEN(RTRIM(@KMDM))
IF @lower > @upper RETURN 1
RETURN 0
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_IsFZJXYSTrue') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_IsFZJXYSTrue
GO
CREATE PROCEDURE BGSP_IsFZJXYSTrue @Gsdm char(4), @iFAH int, @FZDM char(16), @KJND char(4), @KMDM char(12), @YSFX char(2), @LX char(4), @CZLX char(2), @CZQJ char(2), @FYSS00 float, @FYSS01 float, @FYSS02 float, @FYSS03 float, @FYSS04 float, @FYSS05 float, @FYSS06 float, @FYSS07 float, @FYSS08 float, @FYSS09 float, @FYSS10 float, @FYSS11 float, @FYSS12 float AS
-- 1 when the detailed budgets of the code would exceed the account's budget, else 0.
DECLARE @account float, @detail float
SELECT @account = SUM(Ys0 + Zj0) FROM BG_Kmys WHERE Fah = @iFAH AND Kjnd = @KJND AND Kmdm = @KMDM AND Jdfx = @YSFX
IF @account IS NULL RETURN 0
SELECT @detail = ISNULL(SUM(Ys0 + Zj0), 0) + @FYSS00 FROM BG_FzJxys WHERE Fah = @iFAH AND Kjnd = @KJND
    AND Kmdm = @KMDM AND Jdfx = @YSFX AND Ysblx = @LX AND Fzdm1 <> @FZDM
IF @detail > @account RETURN 1
RETURN 0
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_YSSJZDSC') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_YSSJZDSC
GO
CREATE PROCEDURE BGSP_YSSJZDSC @Gsdm char(4), @Lx char(2), @iFTBLSZ int, @iYFAH int, @iMFAH int, @YKJND char(4), @MKJND char(4), @FTBL01 float, @FTBL02 float, @FTBL03 float, @FTBL04 float, @FTBL05 float, @FTBL06 float, @FTBL07 float, @FTBL08 float, @FTBL09 float, @FTBL10 float, @FTBL11 float, @FTBL12 float AS
-- The account budgets of the target plan and year made from the source's, month by month at
-- the given ratios (in percent).
DELETE BG_Kmys WHERE Fah = @iMFAH AND Kjnd = @MKJND
INSERT INTO BG_Kmys (Gsdm, Kjnd, Ysblx, wbdm, Kmdm, Fah, Jdfx, Ys0, Ys1, Ys2, Ys3, Ys4, Ys5, Ys6, Ys7, Ys8, Ys9, Ys10, Ys11, Ys12)
SELECT Gsdm, @MKJND, Ysblx, wbdm, Kmdm, @iMFAH, Jdfx, Ys1 * @FTBL01 / 100 + Ys2 * @FTBL02 / 100 + Ys3 * @FTBL03 / 100 + Ys4 * @FTBL04 / 100 + Ys5 * @FTBL05 / 100 + Ys6 * @FTBL06 / 100 + Ys7 * @FTBL07 / 100 + Ys8 * @FTBL08 / 100 + Ys9 * @FTBL09 / 100 + Ys10 * @FTBL10 / 100 + Ys11 * @FTBL11 / 100 + Ys12 * @FTBL12 / 100, Ys1 * @FTBL01 / 100, Ys2 * @FTBL02 / 100, Ys3 * @FTBL03 / 100, Ys4 * @FTBL04 / 100, Ys5 * @FTBL05 / 100, Ys6 * @FTBL06 / 100, Ys7 * @FTBL07 / 100, Ys8 * @FTBL08 / 100, Ys9 * @FTBL09 / 100, Ys10 * @FTBL10 / 100, Ys11 * @FTBL11 / 100, Ys12 * @FTBL12 / 100
FROM BG_Kmys WHERE Fah = @iYFAH AND Kjnd = @YKJND
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_IsFZKMTrue') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_IsFZKMTrue
GO
CREATE PROCEDURE BGSP_IsFZKMTrue @Result int OUTPUT, @Gsdm char(4), @iFAH int, @FZDM char(16), @KJND char(4), @KMDM char(12), @YSFX char(2), @LX char(4), @YSGX char(2) AS
-- 1 when the auxiliary budgets of the account agree with its budget by the plan's relation.
DECLARE @account float, @detail float
SELECT @account = ISNULL(SUM(Ys0 + Zj0), 0) FROM BG_Kmys WHERE Fah = @iFAH AND Kjnd = @KJND AND Kmdm = @KMDM AND Jdfx = @YSFX
SELECT @detail = ISNULL(SUM(Ys0 + Zj0), 0) FROM BG_FzJxys WHERE Fah = @iFAH AND Kjnd = @KJND AND Kmdm = @KMDM AND Jdfx = @YSFX AND Ysblx = @LX
SELECT @Result = CASE WHEN RTRIM(@YSGX) = '=' AND @detail = @account THEN 1
                      WHEN RTRIM(@YSGX) = '>=' AND @account >= @detail THEN 1 ELSE 0 END
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_IsKMFZTrue') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_IsKMFZTrue
GO
CREATE PROCEDURE BGSP_IsKMFZTrue @Result int OUTPUT, @Gsdm char(4), @iFAH int, @KJND char(4), @KMDM char(12), @YSFX char(2) AS
-- 1 when the account's budget has auxiliary budgets or needs none.
SELECT @Result = 1
IF EXISTS (SELECT * FROM BG_Kmys WHERE Fah = @iFAH AND Kjnd = @KJND AND Kmdm = @KMDM AND Jdfx = @YSFX AND Ys0 + Zj0 <> 0)
   AND EXISTS (SELECT * FROM GL_Kmxx WHERE kmdm = @KMDM AND (fzhs LIKE '1%' OR fzhs LIKE '_1%'))
   AND NOT EXISTS (SELECT * FROM BG_FzJxys WHERE Fah = @iFAH AND Kjnd = @KJND AND Kmdm = @KMDM AND Jdfx = @YSFX)
    SELECT @Result = 0
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_CFYSSZ') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_CFYSSZ
GO
CREATE PROCEDURE BGSP_CFYSSZ @gsdm char(12), @bz char(1) AS
-- The coarse budget settings of the kind are begun again from the company's plans.
DELETE BG_Cfyssz WHERE Gsdm = @gsdm AND Type = @bz
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_JCIsFZKMTrue') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_JCIsFZKMTrue
GO
CREATE PROCEDURE BGSP_JCIsFZKMTrue @Gsdm char(4), @Kjnd char(4), @iFAH int AS
-- The accounts of the plan whose auxiliary budgets exceed their budget.
SELECT k.Kmdm, k.Jdfx, SUM(k.Ys0 + k.Zj0) ys FROM BG_Kmys k WHERE k.Fah = @iFAH AND k.Kjnd = @Kjnd
GROUP BY k.Kmdm, k.Jdfx
HAVING SUM(k.Ys0 + k.Zj0) < (SELECT ISNULL(SUM(f.Ys0 + f.Zj0), 0) FROM BG_FzJxys f
                             WHERE f.Fah = @iFAH AND f.Kjnd = @Kjnd AND f.Kmdm = k.Kmdm AND f.Jdfx = k.Jdfx)
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_JCIsKMFZTrue') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_JCIsKMFZTrue
GO
CREATE PROCEDURE BGSP_JCIsKMFZTrue @Gsdm char(4), @iFAH int, @KJND char(4) AS
-- The accounts of the plan that have a budget but no auxiliary budgets.
SELECT k.Kmdm, k.Jdfx FROM BG_Kmys k WHERE k.Fah = @iFAH AND k.Kjnd = @KJND AND k.Ys0 + k.Zj0 <> 0
  AND NOT EXISTS (SELECT * FROM BG_FzJxys f WHERE f.Fah = @iFAH AND f.Kjnd = @KJND AND f.Kmdm = k.Kmdm AND f.Jdfx = k.Jdfx)
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_BXWXQS') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_BXWXQS
GO
CREATE PROCEDURE BGSP_BXWXQS @Result float OUTPUT, @iLx tinyint, @Dm char(12), @Qslb char(4), @Qsfw int, @Qjlx char(1), @Qj char(6), @Kmdm char(16), @Cs2 varchar(20), @Gsdm char(12) AS
-- The auxiliary balances of the code (kind @iLx) under the account, or all accounts when none.
DECLARE @y char(4), @m int, @m1 int, @m2 int, @jf float, @df float, @open float
SELECT @y = LEFT(@Qj, 4), @m = CONVERT(int, SUBSTRING(@Qj, 5, 2))
SELECT @m1 = CASE @Qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @Qsfw = 1 SELECT @m1 = 1
SELECT @jf = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN yj1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN yj2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN yj3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN yj4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN yj5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN yj6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN yj7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN yj8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN yj9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN yj10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN yj11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN yj12 ELSE 0 END), 0), @df = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN yd1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN yd2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN yd3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN yd4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN yd5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN yd6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN yd7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN yd8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN yd9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN yd10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN yd11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN yd12 ELSE 0 END), 0),
       @open = ISNULL(SUM(ncj - ncd + CASE WHEN 1 < @m1 THEN yj1 - yd1 ELSE 0 END + CASE WHEN 2 < @m1 THEN yj2 - yd2 ELSE 0 END + CASE WHEN 3 < @m1 THEN yj3 - yd3 ELSE 0 END + CASE WHEN 4 < @m1 THEN yj4 - yd4 ELSE 0 END + CASE WHEN 5 < @m1 THEN yj5 - yd5 ELSE 0 END + CASE WHEN 6 < @m1 THEN yj6 - yd6 ELSE 0 END + CASE WHEN 7 < @m1 THEN yj7 - yd7 ELSE 0 END + CASE WHEN 8 < @m1 THEN yj8 - yd8 ELSE 0 END + CASE WHEN 9 < @m1 THEN yj9 - yd9 ELSE 0 END + CASE WHEN 10 < @m1 THEN yj10 - yd10 ELSE 0 END + CASE WHEN 11 < @m1 THEN yj11 - yd11 ELSE 0 END + CASE WHEN 12 < @m1 THEN yj12 - yd12 ELSE 0 END), 0)
FROM GL_Fzye WHERE kjnd = @y AND fzdm1 = @Dm AND (RTRIM(@Kmdm) = '' OR kmdm = @Kmdm) AND (@Gsdm = '_' OR gsdm = @Gsdm) AND wbdm = ''
SELECT @Result = CASE RTRIM(@Qslb)
    WHEN 'JF' THEN @jf
    WHEN 'DF' THEN @df
    WHEN 'CJ' THEN CASE WHEN @open > 0 THEN @open ELSE 0 END
    WHEN 'CD' THEN CASE WHEN @open < 0 THEN -@open ELSE 0 END
    WHEN 'MJ' THEN CASE WHEN @open + @jf - @df > 0 THEN @open + @jf - @df ELSE 0 END
    WHEN 'MD' THEN CASE WHEN @open + @jf - @df < 0 THEN @df - @jf - @open ELSE 0 END
    ELSE 0 END
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_KMQS') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_KMQS
GO
CREATE PROCEDURE BGSP_KMQS @Result float OUTPUT, @Qslb char(4), @Qsfw int, @Kmdm char(16), @Qjlx char(1), @Qj char(6), @Cs2 varchar(20), @Gsdm char(12) AS
-- The account's balance or movement of the kind for the period: the month, the quarter up to
-- it or the year up to it; @Qsfw 1 counts from the year's start.
DECLARE @y char(4), @m int, @m1 int, @m2 int, @jf float, @df float, @open float
SELECT @y = LEFT(@Qj, 4), @m = CONVERT(int, SUBSTRING(@Qj, 5, 2))
SELECT @m1 = CASE @Qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @Qsfw = 1 SELECT @m1 = 1
SELECT @jf = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN kmjf1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN kmjf2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN kmjf3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN kmjf4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN kmjf5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN kmjf6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN kmjf7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN kmjf8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN kmjf9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN kmjf10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN kmjf11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN kmjf12 ELSE 0 END), 0), @df = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN kmdf1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN kmdf2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN kmdf3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN kmdf4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN kmdf5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN kmdf6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN kmdf7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN kmdf8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN kmdf9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN kmdf10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN kmdf11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN kmdf12 ELSE 0 END), 0),
       @open = ISNULL(SUM(kmncj - kmncd + CASE WHEN 1 < @m1 THEN kmjf1 - kmdf1 ELSE 0 END + CASE WHEN 2 < @m1 THEN kmjf2 - kmdf2 ELSE 0 END + CASE WHEN 3 < @m1 THEN kmjf3 - kmdf3 ELSE 0 END + CASE WHEN 4 < @m1 THEN kmjf4 - kmdf4 ELSE 0 END + CASE WHEN 5 < @m1 THEN kmjf5 - kmdf5 ELSE 0 END + CASE WHEN 6 < @m1 THEN kmjf6 - kmdf6 ELSE 0 END + CASE WHEN 7 < @m1 THEN kmjf7 - kmdf7 ELSE 0 END + CASE WHEN 8 < @m1 THEN kmjf8 - kmdf8 ELSE 0 END + CASE WHEN 9 < @m1 THEN kmjf9 - kmdf9 ELSE 0 END + CASE WHEN 10 < @m1 THEN kmjf10 - kmdf10 ELSE 0 END + CASE WHEN 11 < @m1 THEN kmjf11 - kmdf11 ELSE 0 END + CASE WHEN 12 < @m1 THEN kmjf12 - kmdf12 ELSE 0 END), 0)
FROM GL_Kmye WHERE kjnd = @y AND kmdm = @Kmdm AND (@Gsdm = '_' OR gsdm = @Gsdm) AND wbdm = ''
SELECT @Result = CASE RTRIM(@Qslb)
    WHEN 'JF' THEN @jf
    WHEN 'DF' THEN @df
    WHEN 'CJ' THEN CASE WHEN @open > 0 THEN @open ELSE 0 END
    WHEN 'CD' THEN CASE WHEN @open < 0 THEN -@open ELSE 0 END
    WHEN 'MJ' THEN CASE WHEN @open + @jf - @df > 0 THEN @open + @jf - @df ELSE 0 END
    WHEN 'MD' THEN CASE WHEN @open + @jf - @df < 0 THEN @df - @jf - @open ELSE 0 END
    ELSE 0 END
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_BUDGEJS') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_BUDGEJS
GO
CREATE PROCEDURE BGSP_BUDGEJS @Result float OUTPUT, @Qslb char(4), @szYsbz char(1), @Qjlx char(1), @Qj char(6) AS
-- The budget of the period (@Qslb: 'YS' the budget, 'ZJ' the additions, else both) of the basic
-- plan, for monthly plans by the month, for quarterly ones by the quarter.
DECLARE @m int
SELECT @m = CONVERT(int, SUBSTRING(@Qj, 5, 2))
SELECT @Result = ISNULL(SUM(CASE WHEN RTRIM(@Qslb) IN ('YS', '') OR RTRIM(@Qslb) NOT IN ('ZJ') THEN CASE WHEN 1 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys1 ELSE 0 END + CASE WHEN 2 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys2 ELSE 0 END + CASE WHEN 3 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys3 ELSE 0 END + CASE WHEN 4 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys4 ELSE 0 END + CASE WHEN 5 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys5 ELSE 0 END + CASE WHEN 6 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys6 ELSE 0 END + CASE WHEN 7 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys7 ELSE 0 END + CASE WHEN 8 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys8 ELSE 0 END + CASE WHEN 9 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys9 ELSE 0 END + CASE WHEN 10 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys10 ELSE 0 END + CASE WHEN 11 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys11 ELSE 0 END + CASE WHEN 12 BETWEEN CASE WHEN @szYsbz = 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END AND @m THEN Ys12 ELSE 0 END ELSE 0 END), 0)
FROM BG_Kmys WHERE Kjnd = LEFT(@Qj, 4) AND Fah = 1
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_FXJCQS') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_FXJCQS
GO
CREATE PROCEDURE BGSP_FXJCQS @Result float OUTPUT, @iLx tinyint, @Dm char(12), @Dmf char(12), @Qslb char(4), @Qsfw int, @Qjlx char(1), @Qj char(6), @Kmdm char(16), @Cs2 varchar(20), @Gsdm char(12) AS
-- The auxiliary balances of the cross of the two codes.
DECLARE @y char(4), @m int, @m1 int, @m2 int, @jf float, @df float, @open float
SELECT @y = LEFT(@Qj, 4), @m = CONVERT(int, SUBSTRING(@Qj, 5, 2))
SELECT @m1 = CASE @Qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @Qsfw = 1 SELECT @m1 = 1
SELECT @jf = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN yj1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN yj2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN yj3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN yj4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN yj5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN yj6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN yj7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN yj8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN yj9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN yj10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN yj11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN yj12 ELSE 0 END), 0), @df = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN yd1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN yd2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN yd3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN yd4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN yd5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN yd6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN yd7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN yd8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN yd9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN yd10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN yd11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN yd12 ELSE 0 END), 0),
       @open = ISNULL(SUM(ncj - ncd + CASE WHEN 1 < @m1 THEN yj1 - yd1 ELSE 0 END + CASE WHEN 2 < @m1 THEN yj2 - yd2 ELSE 0 END + CASE WHEN 3 < @m1 THEN yj3 - yd3 ELSE 0 END + CASE WHEN 4 < @m1 THEN yj4 - yd4 ELSE 0 END + CASE WHEN 5 < @m1 THEN yj5 - yd5 ELSE 0 END + CASE WHEN 6 < @m1 THEN yj6 - yd6 ELSE 0 END + CASE WHEN 7 < @m1 THEN yj7 - yd7 ELSE 0 END + CASE WHEN 8 < @m1 THEN yj8 - yd8 ELSE 0 END + CASE WHEN 9 < @m1 THEN yj9 - yd9 ELSE 0 END + CASE WHEN 10 < @m1 THEN yj10 - yd10 ELSE 0 END + CASE WHEN 11 < @m1 THEN yj11 - yd11 ELSE 0 END + CASE WHEN 12 < @m1 THEN yj12 - yd12 ELSE 0 END), 0)
FROM GL_Fzye WHERE kjnd = @y AND fzdm1 = @Dm AND fzdm2 = @Dmf AND (RTRIM(@Kmdm) = '' OR kmdm = @Kmdm) AND (@Gsdm = '_' OR gsdm = @Gsdm) AND wbdm = ''
SELECT @Result = CASE RTRIM(@Qslb)
    WHEN 'JF' THEN @jf
    WHEN 'DF' THEN @df
    WHEN 'CJ' THEN CASE WHEN @open > 0 THEN @open ELSE 0 END
    WHEN 'CD' THEN CASE WHEN @open < 0 THEN -@open ELSE 0 END
    WHEN 'MJ' THEN CASE WHEN @open + @jf - @df > 0 THEN @open + @jf - @df ELSE 0 END
    WHEN 'MD' THEN CASE WHEN @open + @jf - @df < 0 THEN @df - @jf - @open ELSE 0 END
    ELSE 0 END
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_KMZQS') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_KMZQS
GO
CREATE PROCEDURE BGSP_KMZQS @Result float OUTPUT, @Qslb char(4), @Qsfw int, @Kmzdm char(16), @Qjlx char(1), @Qj char(6), @Gsdm char(12) AS
-- The account group's value: the sum of its accounts' (BG_Kmlxnr).
DECLARE @y char(4), @m int, @m1 int, @m2 int, @jf float, @df float, @open float
SELECT @y = LEFT(@Qj, 4), @m = CONVERT(int, SUBSTRING(@Qj, 5, 2))
SELECT @m1 = CASE @Qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @Qsfw = 1 SELECT @m1 = 1
SELECT @jf = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN kmjf1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN kmjf2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN kmjf3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN kmjf4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN kmjf5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN kmjf6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN kmjf7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN kmjf8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN kmjf9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN kmjf10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN kmjf11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN kmjf12 ELSE 0 END), 0), @df = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN kmdf1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN kmdf2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN kmdf3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN kmdf4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN kmdf5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN kmdf6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN kmdf7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN kmdf8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN kmdf9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN kmdf10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN kmdf11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN kmdf12 ELSE 0 END), 0),
       @open = ISNULL(SUM(kmncj - kmncd + CASE WHEN 1 < @m1 THEN kmjf1 - kmdf1 ELSE 0 END + CASE WHEN 2 < @m1 THEN kmjf2 - kmdf2 ELSE 0 END + CASE WHEN 3 < @m1 THEN kmjf3 - kmdf3 ELSE 0 END + CASE WHEN 4 < @m1 THEN kmjf4 - kmdf4 ELSE 0 END + CASE WHEN 5 < @m1 THEN kmjf5 - kmdf5 ELSE 0 END + CASE WHEN 6 < @m1 THEN kmjf6 - kmdf6 ELSE 0 END + CASE WHEN 7 < @m1 THEN kmjf7 - kmdf7 ELSE 0 END + CASE WHEN 8 < @m1 THEN kmjf8 - kmdf8 ELSE 0 END + CASE WHEN 9 < @m1 THEN kmjf9 - kmdf9 ELSE 0 END + CASE WHEN 10 < @m1 THEN kmjf10 - kmdf10 ELSE 0 END + CASE WHEN 11 < @m1 THEN kmjf11 - kmdf11 ELSE 0 END + CASE WHEN 12 < @m1 THEN kmjf12 - kmdf12 ELSE 0 END), 0)
FROM GL_Kmye WHERE kjnd = @y AND kmdm IN (SELECT kmdm FROM BG_Kmlxnr WHERE Lxdm = @Kmzdm) AND (@Gsdm = '_' OR gsdm = @Gsdm) AND wbdm = ''
SELECT @Result = CASE RTRIM(@Qslb)
    WHEN 'JF' THEN @jf
    WHEN 'DF' THEN @df
    WHEN 'CJ' THEN CASE WHEN @open > 0 THEN @open ELSE 0 END
    WHEN 'CD' THEN CASE WHEN @open < 0 THEN -@open ELSE 0 END
    WHEN 'MJ' THEN CASE WHEN @open + @jf - @df > 0 THEN @open + @jf - @df ELSE 0 END
    WHEN 'MD' THEN CASE WHEN @open + @jf - @df < 0 THEN @df - @jf - @open ELSE 0 END
    ELSE 0 END
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_BMCFQS') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_BMCFQS
GO
CREATE PROCEDURE BGSP_BMCFQS @Result float OUTPUT, @iLX tinyint, @Qslb char(4), @Qsfw int, @Fzdm char(12), @Qjlx char(1), @Qj char(6), @Fah int, @Cs2 varchar(20), @Gsdm char(12) AS
-- The coarse budget of the department or project for the year of the period.
SELECT @Result = ISNULL(SUM(Ys0 + Zj0), 0) FROM BG_FzCFys
WHERE Fzdm1 = @Fzdm AND Fah = @Fah AND Kjnd = LEFT(@Qj, 4) AND (@Gsdm = '_' OR Gsdm = @Gsdm)
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_BMXMCFYSFX') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_BMXMCFYSFX
GO
CREATE PROCEDURE BGSP_BMXMCFYSFX @vDM varchar(300), @iZGHS int, @iQSFW int, @cQJLX char(2), @cFXQQJ char(7), @cDBQQJ char(7), @cDBQZT char(1), @iYSFADM int, @iLX int, @cBXSFXQ char(1) AS
-- For each code of the list (codes joined by commas): the budget of the plan for the analysed
-- period, each code a department (@iLX 0) or a project (1) of the coarse budgets, the actual figure of that period and of the comparison period, and the
-- differences. The actual figure is the debit movement (JF).
DECLARE @list varchar(301), @code varchar(30), @at int, @m int, @m1 int, @m2 int,
        @ys float, @sj float, @db float, @qslb char(4), @qjlx char(1)
CREATE TABLE #fx (dm varchar(30) NOT NULL, ys float NULL, sj float NULL, dbsj float NULL)
SELECT @list = RTRIM(@vDM) + ',', @qjlx = LEFT(@cQJLX, 1),
       @qslb = 'JF',
       @m = CONVERT(int, SUBSTRING(@cFXQQJ, 5, 2))
SELECT @m1 = CASE @qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @iQSFW = 1 SELECT @m1 = 1
WHILE CHARINDEX(',', @list) > 0
BEGIN
    SELECT @at = CHARINDEX(',', @list)
    SELECT @code = LTRIM(RTRIM(LEFT(@list, @at - 1))), @list = SUBSTRING(@list, @at + 1, 301)
    IF @code <> ''
    BEGIN
        SELECT @ys = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Ys1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Ys2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Ys3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Ys4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Ys5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Ys6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Ys7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Ys8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Ys9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Ys10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Ys11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Ys12 ELSE 0 END), 0) FROM BG_FzCFys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Fzdm1 = @code AND Ysblx LIKE CONVERT(char(1), @iLX) + '%'
        SELECT @ys = @ys + ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Zj1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Zj2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Zj3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Zj4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Zj5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Zj6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Zj7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Zj8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Zj9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Zj10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Zj11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Zj12 ELSE 0 END), 0) FROM BG_FzCFys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Fzdm1 = @code AND Ysblx LIKE CONVERT(char(1), @iLX) + '%'
        EXEC BGSP_BXWXQS @sj OUTPUT, @iLX, @code, @qslb, @iQSFW, @qjlx, @cFXQQJ, '', '', '_'
        EXEC BGSP_BXWXQS @db OUTPUT, @iLX, @code, @qslb, @iQSFW, @qjlx, @cDBQQJ, '', '', '_'
        INSERT INTO #fx (dm, ys, sj, dbsj) VALUES (@code, @ys, ISNULL(@sj, 0), ISNULL(@db, 0))
    END
END
SELECT dm, ROUND(ys, @iZGHS) ys, ROUND(sj, @iZGHS) sj, ROUND(sj - ys, @iZGHS) ce,
       ROUND(dbsj, @iZGHS) dbsj, ROUND(sj - dbsj, @iZGHS) dbce
FROM #fx ORDER BY dm
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_BMXMXJYSFX') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_BMXMXJYSFX
GO
CREATE PROCEDURE BGSP_BMXMXJYSFX @vDM varchar(300), @vKMDM varchar(300), @iZGHS int, @iQSFW int, @cQJLX char(2), @cFXQQJ char(7), @cDBQQJ char(7), @cDBQZT char(1), @iYSFADM int, @iLX int, @cFXFXJF char(1), @cFXFXDF char(1), @cBXSFXQ char(1) AS
-- For each code of the list (codes joined by commas): the budget of the plan for the analysed
-- period, each code a department (@iLX 0), a project (1) or a cash-flow item (4) of the
-- detailed budgets, over the accounts of @vKMDM (all when empty), the actual figure of that period and of the comparison period, and the
-- differences. The direction flags choose the debit (JF) or credit (DF) movement.
DECLARE @list varchar(301), @code varchar(30), @at int, @m int, @m1 int, @m2 int,
        @ys float, @sj float, @db float, @qslb char(4), @qjlx char(1)
CREATE TABLE #fx (dm varchar(30) NOT NULL, ys float NULL, sj float NULL, dbsj float NULL)
SELECT @list = RTRIM(@vDM) + ',', @qjlx = LEFT(@cQJLX, 1),
       @qslb = CASE WHEN @cFXFXDF = '1' AND ISNULL(@cFXFXJF, '0') <> '1' THEN 'DF' ELSE 'JF' END,
       @m = CONVERT(int, SUBSTRING(@cFXQQJ, 5, 2))
SELECT @m1 = CASE @qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @iQSFW = 1 SELECT @m1 = 1
WHILE CHARINDEX(',', @list) > 0
BEGIN
    SELECT @at = CHARINDEX(',', @list)
    SELECT @code = LTRIM(RTRIM(LEFT(@list, @at - 1))), @list = SUBSTRING(@list, @at + 1, 301)
    IF @code <> ''
    BEGIN
        SELECT @ys = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Ys1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Ys2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Ys3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Ys4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Ys5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Ys6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Ys7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Ys8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Ys9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Ys10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Ys11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Ys12 ELSE 0 END), 0) FROM BG_FzJxys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Fzdm1 = @code AND (RTRIM(@vKMDM) = '' OR CHARINDEX(',' + RTRIM(Kmdm) + ',', ',' + @vKMDM + ',') > 0)
        SELECT @ys = @ys + ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Zj1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Zj2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Zj3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Zj4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Zj5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Zj6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Zj7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Zj8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Zj9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Zj10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Zj11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Zj12 ELSE 0 END), 0) FROM BG_FzJxys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Fzdm1 = @code AND (RTRIM(@vKMDM) = '' OR CHARINDEX(',' + RTRIM(Kmdm) + ',', ',' + @vKMDM + ',') > 0)
        EXEC BGSP_BXWXQS @sj OUTPUT, @iLX, @code, @qslb, @iQSFW, @qjlx, @cFXQQJ, '', '', '_'
        EXEC BGSP_BXWXQS @db OUTPUT, @iLX, @code, @qslb, @iQSFW, @qjlx, @cDBQQJ, '', '', '_'
        INSERT INTO #fx (dm, ys, sj, dbsj) VALUES (@code, @ys, ISNULL(@sj, 0), ISNULL(@db, 0))
    END
END
SELECT dm, ROUND(ys, @iZGHS) ys, ROUND(sj, @iZGHS) sj, ROUND(sj - ys, @iZGHS) ce,
       ROUND(dbsj, @iZGHS) dbsj, ROUND(sj - dbsj, @iZGHS) dbce
FROM #fx ORDER BY dm
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_KMFLYSFX') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_KMFLYSFX
GO
CREATE PROCEDURE BGSP_KMFLYSFX @vLXDM varchar(300), @iZGHS int, @iQSFW int, @cQJLX char(2), @cFXQQJ char(7), @cDBQQJ char(7), @cDBQZT char(1), @iYSFADM int, @cFXFXJF char(1), @cFXFXDF char(1), @cBXSFXQ char(1) AS
-- For each code of the list (codes joined by commas): the budget of the plan for the analysed
-- period, each code an account category whose accounts BG_Kmlxnr lists, the actual figure of that period and of the comparison period, and the
-- differences. The direction flags choose the debit (JF) or credit (DF) movement.
DECLARE @list varchar(301), @code varchar(30), @at int, @m int, @m1 int, @m2 int,
        @ys float, @sj float, @db float, @qslb char(4), @qjlx char(1)
CREATE TABLE #fx (dm varchar(30) NOT NULL, ys float NULL, sj float NULL, dbsj float NULL)
SELECT @list = RTRIM(@vLXDM) + ',', @qjlx = LEFT(@cQJLX, 1),
       @qslb = CASE WHEN @cFXFXDF = '1' AND ISNULL(@cFXFXJF, '0') <> '1' THEN 'DF' ELSE 'JF' END,
       @m = CONVERT(int, SUBSTRING(@cFXQQJ, 5, 2))
SELECT @m1 = CASE @qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @iQSFW = 1 SELECT @m1 = 1
WHILE CHARINDEX(',', @list) > 0
BEGIN
    SELECT @at = CHARINDEX(',', @list)
    SELECT @code = LTRIM(RTRIM(LEFT(@list, @at - 1))), @list = SUBSTRING(@list, @at + 1, 301)
    IF @code <> ''
    BEGIN
        SELECT @ys = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Ys1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Ys2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Ys3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Ys4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Ys5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Ys6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Ys7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Ys8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Ys9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Ys10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Ys11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Ys12 ELSE 0 END), 0) FROM BG_Kmys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Kmdm IN (SELECT kmdm FROM BG_Kmlxnr WHERE Lxdm = @code)
        SELECT @ys = @ys + ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Zj1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Zj2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Zj3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Zj4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Zj5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Zj6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Zj7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Zj8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Zj9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Zj10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Zj11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Zj12 ELSE 0 END), 0) FROM BG_Kmys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Kmdm IN (SELECT kmdm FROM BG_Kmlxnr WHERE Lxdm = @code)
        EXEC BGSP_KMZQS @sj OUTPUT, @qslb, @iQSFW, @code, @qjlx, @cFXQQJ, '_'
        EXEC BGSP_KMZQS @db OUTPUT, @qslb, @iQSFW, @code, @qjlx, @cDBQQJ, '_'
        INSERT INTO #fx (dm, ys, sj, dbsj) VALUES (@code, @ys, ISNULL(@sj, 0), ISNULL(@db, 0))
    END
END
SELECT dm, ROUND(ys, @iZGHS) ys, ROUND(sj, @iZGHS) sj, ROUND(sj - ys, @iZGHS) ce,
       ROUND(dbsj, @iZGHS) dbsj, ROUND(sj - dbsj, @iZGHS) dbce
FROM #fx ORDER BY dm
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_KMYSFX') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_KMYSFX
GO
CREATE PROCEDURE BGSP_KMYSFX @vKMDM varchar(300), @iZGHS int, @iQSFW int, @cQJLX char(2), @cFXQQJ char(7), @cDBQQJ char(7), @cDBQZT char(1), @iYSFADM int, @cFXFXJF char(1), @cFXFXDF char(1), @cBXSFXQ char(1) AS
-- For each code of the list (codes joined by commas): the budget of the plan for the analysed
-- period, each code an account, the actual figure of that period and of the comparison period, and the
-- differences. The direction flags choose the debit (JF) or credit (DF) movement.
DECLARE @list varchar(301), @code varchar(30), @at int, @m int, @m1 int, @m2 int,
        @ys float, @sj float, @db float, @qslb char(4), @qjlx char(1)
CREATE TABLE #fx (dm varchar(30) NOT NULL, ys float NULL, sj float NULL, dbsj float NULL)
SELECT @list = RTRIM(@vKMDM) + ',', @qjlx = LEFT(@cQJLX, 1),
       @qslb = CASE WHEN @cFXFXDF = '1' AND ISNULL(@cFXFXJF, '0') <> '1' THEN 'DF' ELSE 'JF' END,
       @m = CONVERT(int, SUBSTRING(@cFXQQJ, 5, 2))
SELECT @m1 = CASE @qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @iQSFW = 1 SELECT @m1 = 1
WHILE CHARINDEX(',', @list) > 0
BEGIN
    SELECT @at = CHARINDEX(',', @list)
    SELECT @code = LTRIM(RTRIM(LEFT(@list, @at - 1))), @list = SUBSTRING(@list, @at + 1, 301)
    IF @code <> ''
    BEGIN
        SELECT @ys = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Ys1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Ys2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Ys3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Ys4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Ys5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Ys6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Ys7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Ys8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Ys9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Ys10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Ys11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Ys12 ELSE 0 END), 0) FROM BG_Kmys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Kmdm = @code AND Ysblx = 'KB'
        SELECT @ys = @ys + ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Zj1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Zj2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Zj3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Zj4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Zj5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Zj6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Zj7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Zj8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Zj9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Zj10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Zj11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Zj12 ELSE 0 END), 0) FROM BG_Kmys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Kmdm = @code AND Ysblx = 'KB'
        EXEC BGSP_KMQS @sj OUTPUT, @qslb, @iQSFW, @code, @qjlx, @cFXQQJ, '', '_'
        EXEC BGSP_KMQS @db OUTPUT, @qslb, @iQSFW, @code, @qjlx, @cDBQQJ, '', '_'
        INSERT INTO #fx (dm, ys, sj, dbsj) VALUES (@code, @ys, ISNULL(@sj, 0), ISNULL(@db, 0))
    END
END
SELECT dm, ROUND(ys, @iZGHS) ys, ROUND(sj, @iZGHS) sj, ROUND(sj - ys, @iZGHS) ce,
       ROUND(dbsj, @iZGHS) dbsj, ROUND(sj - dbsj, @iZGHS) dbce
FROM #fx ORDER BY dm
GO

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('BGSP_KMZYSFX') AND sysstat & 0xf = 4)
    DROP PROCEDURE BGSP_KMZYSFX
GO
CREATE PROCEDURE BGSP_KMZYSFX @vKMZDM varchar(300), @iZGHS int, @iQSFW int, @cQJLX char(2), @cFXQQJ char(7), @cDBQQJ char(7), @cDBQZT char(1), @iYSFADM int, @cFXFXJF char(1), @cFXFXDF char(1), @cBXSFXQ char(1) AS
-- For each code of the list (codes joined by commas): the budget of the plan for the analysed
-- period, each code an account group (its budget kept as the group's, its accounts as
-- BG_Kmlxnr lists them), the actual figure of that period and of the comparison period, and the
-- differences. The direction flags choose the debit (JF) or credit (DF) movement.
DECLARE @list varchar(301), @code varchar(30), @at int, @m int, @m1 int, @m2 int,
        @ys float, @sj float, @db float, @qslb char(4), @qjlx char(1)
CREATE TABLE #fx (dm varchar(30) NOT NULL, ys float NULL, sj float NULL, dbsj float NULL)
SELECT @list = RTRIM(@vKMZDM) + ',', @qjlx = LEFT(@cQJLX, 1),
       @qslb = CASE WHEN @cFXFXDF = '1' AND ISNULL(@cFXFXJF, '0') <> '1' THEN 'DF' ELSE 'JF' END,
       @m = CONVERT(int, SUBSTRING(@cFXQQJ, 5, 2))
SELECT @m1 = CASE @qjlx WHEN 'Y' THEN 1 WHEN 'S' THEN (@m - 1) / 3 * 3 + 1 ELSE @m END, @m2 = @m
IF @iQSFW = 1 SELECT @m1 = 1
WHILE CHARINDEX(',', @list) > 0
BEGIN
    SELECT @at = CHARINDEX(',', @list)
    SELECT @code = LTRIM(RTRIM(LEFT(@list, @at - 1))), @list = SUBSTRING(@list, @at + 1, 301)
    IF @code <> ''
    BEGIN
        SELECT @ys = ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Ys1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Ys2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Ys3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Ys4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Ys5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Ys6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Ys7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Ys8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Ys9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Ys10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Ys11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Ys12 ELSE 0 END), 0) FROM BG_Kmys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Kmdm = @code AND Ysblx = 'ZB'
        SELECT @ys = @ys + ISNULL(SUM(CASE WHEN 1 BETWEEN @m1 AND @m2 THEN Zj1 ELSE 0 END + CASE WHEN 2 BETWEEN @m1 AND @m2 THEN Zj2 ELSE 0 END + CASE WHEN 3 BETWEEN @m1 AND @m2 THEN Zj3 ELSE 0 END + CASE WHEN 4 BETWEEN @m1 AND @m2 THEN Zj4 ELSE 0 END + CASE WHEN 5 BETWEEN @m1 AND @m2 THEN Zj5 ELSE 0 END + CASE WHEN 6 BETWEEN @m1 AND @m2 THEN Zj6 ELSE 0 END + CASE WHEN 7 BETWEEN @m1 AND @m2 THEN Zj7 ELSE 0 END + CASE WHEN 8 BETWEEN @m1 AND @m2 THEN Zj8 ELSE 0 END + CASE WHEN 9 BETWEEN @m1 AND @m2 THEN Zj9 ELSE 0 END + CASE WHEN 10 BETWEEN @m1 AND @m2 THEN Zj10 ELSE 0 END + CASE WHEN 11 BETWEEN @m1 AND @m2 THEN Zj11 ELSE 0 END + CASE WHEN 12 BETWEEN @m1 AND @m2 THEN Zj12 ELSE 0 END), 0) FROM BG_Kmys
        WHERE Fah = @iYSFADM AND Kjnd = LEFT(@cFXQQJ, 4) AND Kmdm = @code AND Ysblx = 'ZB'
        EXEC BGSP_KMZQS @sj OUTPUT, @qslb, @iQSFW, @code, @qjlx, @cFXQQJ, '_'
        EXEC BGSP_KMZQS @db OUTPUT, @qslb, @iQSFW, @code, @qjlx, @cDBQQJ, '_'
        INSERT INTO #fx (dm, ys, sj, dbsj) VALUES (@code, @ys, ISNULL(@sj, 0), ISNULL(@db, 0))
    END
END
SELECT dm, ROUND(ys, @iZGHS) ys, ROUND(sj, @iZGHS) sj, ROUND(sj - ys, @iZGHS) ce,
       ROUND(dbsj, @iZGHS) dbsj, ROUND(sj - dbsj, @iZGHS) dbce
FROM #fx ORDER BY dm
GO
