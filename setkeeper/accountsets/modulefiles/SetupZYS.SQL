-- The fiscal-indicator module's budget subjects: dropped when present and made again.
IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('ZB_YSKM') AND sysstat & 0xf = 3)
    DROP TABLE ZB_YSKM
GO
CREATE TABLE ZB_YSKM (
    yskmdm char(16) NOT NULL,
    yskmmc varchar(60) NOT NULL,
    CONSTRAINT PK_ZB_YSKM PRIMARY KEY CLUSTERED (yskmdm)
)
GO
