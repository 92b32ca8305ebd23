-- Brings the fixed-asset module of an older account set up to what a new set holds: the procedures
-- whose bodies changed since are dropped here, and the upgrade creates them again from their blocks
-- of fa_procedures.sql. The undo of a month-end close takes back exactly the month counters the
-- close raised and joins its work tables through their indexes; the card states find a month's
-- reductions by their date, not card by card, read only the change records their steps use, find a
-- day's codes over indexed work tables, take the depreciation and workload booked after the day
-- back from each card's row of the year and the later years' sums, writing only the cards they
-- change, join the method's name in their last select, and the group's figures sum each company's
-- cards over a narrow work table. The depreciation run's cards end with each card's number and
-- its workload figures as the card holds them. One batch; it may run again.

IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('TG_FA_KP_Update') AND type = 'TR')
    DROP TRIGGER TG_FA_KP_Update
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_UNCLOSE') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_UNCLOSE
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPRollBack') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPRollBack
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('fa_KPAlldata') AND sysstat & 0xf = 4)
    DROP PROCEDURE fa_KPAlldata
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_KPINPUT') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_KPINPUT
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_JTKPLBData') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_JTKPLBData
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FA_JTKPZKData') AND sysstat & 0xf = 4)
    DROP PROCEDURE FA_JTKPZKData
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('FASP_JSRESTKPDATA') AND sysstat & 0xf = 4)
    DROP PROCEDURE FASP_JSRESTKPDATA
