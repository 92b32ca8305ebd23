-- The vouchers received from outside systems: their source, number, date and state.
CREATE TABLE pr_ResMl (
    lyxt char(10) NOT NULL,
    wbpzh char(20) NOT NULL,
    pzrq char(8) NOT NULL,
    zy varchar(60) NULL,
    zt char(1) NOT NULL DEFAULT '0',
    CONSTRAINT PK_pr_ResMl PRIMARY KEY CLUSTERED (lyxt, wbpzh)
)
GO
