-- A set without demonstration data starts without indicators.
DELETE ZB_ZZB
GO
