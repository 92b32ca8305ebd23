-- The fiscal-indicator module's indicators: the total indicators of a year per paying unit and
-- budget subject, with what has been appropriated of them.
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZB_ZZB') AND sysstat & 0xf = 3)
    DROP TABLE ZB_ZZB
GO
CREATE TABLE ZB_ZZB (
    zbbh char(20) NOT NULL,
    kjnd char(4) NOT NULL,
    dwdm char(12) NOT NULL DEFAULT '',
    yskmdm char(16) NOT NULL DEFAULT '',
    zbmc varchar(60) NULL,
    zbje float NOT NULL DEFAULT 0,
    bkje float NOT NULL DEFAULT 0,
    CONSTRAINT PK_ZB_ZZB PRIMARY KEY CLUSTERED (zbbh, kjnd)
)
GO
