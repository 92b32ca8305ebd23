-- The audit trigger of the asset cards. A card whose audit mark turns from '0' to '1' gets its
-- audited copy in FA_KpBak; one whose mark turns back loses it. The copy holds every column
-- that FA_Kpjg lists as a card item. The list is read when the trigger fires, so an item that
-- the card-item window adds later (a column of both FA_Kp and FA_KpBak) is copied too.

/* TG_FA_KP_Update BEGIN*/
CREATE TRIGGER TG_FA_KP_Update ON FA_Kp FOR UPDATE
AS
SET NOCOUNT ON
DECLARE @columns varchar(8000), @name varchar(30)
-- A statement that does not set the audit mark turns no card's mark, and leaves the copies be.
IF NOT UPDATE(ysh) RETURN
DELETE FA_KpBak FROM deleted d, inserted i
WHERE d.gsdm = i.gsdm AND d.kpbh = i.kpbh AND d.ysh = '1' AND i.ysh = '0'
  AND FA_KpBak.gsdm = i.gsdm AND FA_KpBak.kpbh = i.kpbh
SELECT i.gsdm, i.kpbh INTO #audited FROM deleted d, inserted i
WHERE d.gsdm = i.gsdm AND d.kpbh = i.kpbh AND d.ysh = '0' AND i.ysh = '1'
IF NOT EXISTS (SELECT * FROM #audited) RETURN
DELETE FA_KpBak FROM #audited a WHERE FA_KpBak.gsdm = a.gsdm AND FA_KpBak.kpbh = a.kpbh
INSERT INTO FA_KpBak (gsdm, kpbh, ysh, bzpz, lrrq, lrr, zjff, gddm, gdmc, lbdm, lbmc)
SELECT gsdm, kpbh, '1', '0', '', '', 1, '', '', '', '' FROM #audited
SELECT @columns = ''
DECLARE items CURSOR LOCAL FOR
    SELECT DISTINCT RTRIM(FName) FROM FA_Kpjg
    WHERE FName NOT IN ('gsdm', 'kpbh')
      AND EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('FA_KpBak') AND name = RTRIM(FA_Kpjg.FName))
OPEN items
FETCH NEXT FROM items INTO @name
WHILE @@fetch_status = 0
BEGIN
    SELECT @columns = @columns + CASE WHEN @columns = '' THEN '' ELSE ', ' END
        + '[' + @name + '] = k.[' + @name + ']'
    FETCH NEXT FROM items INTO @name
END
CLOSE items
DEALLOCATE items
IF @columns <> ''
    EXEC ('UPDATE FA_KpBak SET ' + @columns + ' FROM FA_Kp k, #audited a'
        + ' WHERE FA_KpBak.gsdm = a.gsdm AND FA_KpBak.kpbh = a.kpbh'
        + ' AND k.gsdm = a.gsdm AND k.kpbh = a.kpbh')
/* TG_FA_KP_Update END*/
GO
