-- Removes the external-voucher interface's tables when present (run as one batch).
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('pr_ResMl') AND sysstat & 0xf = 3)
    DROP TABLE pr_ResMl
