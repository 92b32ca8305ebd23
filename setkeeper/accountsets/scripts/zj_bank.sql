-- The internal bank's tables in the system database, made once for every funds set of the
-- server: the lines of its bank statements and its accounts. An account's password is kept
-- only as the suite's password hash, never in clear. One batch in one transaction.

BEGIN TRANSACTION

CREATE TABLE TavoSys..BK_HIST (
    kmdm char(16) NOT NULL,
    dzdbh char(12) NOT NULL,
    xh int NOT NULL,
    pzrq char(8) NOT NULL,
    zy varchar(100) NULL,
    yspz char(16) NOT NULL,
    jd char(2) NOT NULL,
    je float NOT NULL,
    bz char(1) NOT NULL
)

CREATE TABLE TavoSys..BK_MAST (
    Account_no char(30) NOT NULL,
    Password varchar(128) NULL,
    Client_Name char(40) NULL,
    Account char(16) NULL,
    Balance float NOT NULL,
    CONSTRAINT PK_BK_MAST PRIMARY KEY NONCLUSTERED (Account_no)
)

COMMIT TRANSACTION
