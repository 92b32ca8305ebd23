-- The inventory module's parameter row, one per set number.
CREATE TABLE sys_Ztcs (
    ztbh char(10) NOT NULL,
    ztmc varchar(40) NULL,
    bwbdm char(4) NOT NULL DEFAULT 'RMB',
    bwbmc char(20) NULL,
    bwbbf char(4) NULL,
    bwbdw char(10) NULL,
    PriceLen int NOT NULL DEFAULT 12,
    PriceDec int NOT NULL DEFAULT 2,
    MoneyLen int NOT NULL DEFAULT 12,
    MoneyDec int NOT NULL DEFAULT 2,
    QuantLen int NOT NULL DEFAULT 12,
    QuantDec int NOT NULL DEFAULT 2,
    ExRateLen int NOT NULL DEFAULT 12,
    ExRateDec int NOT NULL DEFAULT 2,
    CONSTRAINT PK_sys_Ztcs PRIMARY KEY CLUSTERED (ztbh)
)
GO
