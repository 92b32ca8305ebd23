-- Removes the inventory module's parameter table when present (run as one batch).
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('sys_Ztcs') AND sysstat & 0xf = 3)
    DROP TABLE sys_Ztcs
