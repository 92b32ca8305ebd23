-- The delete guard of the funds module's repayments: a posted repayment (its poster's id is 0
-- or more) cannot be deleted.

/* tdeletehkb BEGIN*/
CREATE TRIGGER tdeletehkb ON ZJ_Hkb FOR DELETE AS
IF EXISTS (SELECT * FROM deleted WHERE jzrID >= 0)
BEGIN
    RAISERROR ('已记帐的还款单不能删除。', 16, 1)
    ROLLBACK TRANSACTION
END
/* tdeletehkb END*/
GO
