-- The columns of TavoSys..TavoGL that tell the inventory client where a set's server is, each
-- added when missing. Only the computer is recorded: username and password stay empty, as the
-- client logs in with its operator's own login.

IF COL_LENGTH('TavoSys..TavoGL', 'hostname') IS NULL
    ALTER TABLE TavoSys..TavoGL ADD hostname varchar(20) NULL DEFAULT ''
IF COL_LENGTH('TavoSys..TavoGL', 'servername') IS NULL
    ALTER TABLE TavoSys..TavoGL ADD servername varchar(20) NULL DEFAULT ''
IF COL_LENGTH('TavoSys..TavoGL', 'username') IS NULL
    ALTER TABLE TavoSys..TavoGL ADD username varchar(20) NULL DEFAULT ''
IF COL_LENGTH('TavoSys..TavoGL', 'password') IS NULL
    ALTER TABLE TavoSys..TavoGL ADD password varchar(20) NULL DEFAULT ''
