-- The columns of TavoSys..TavoGL that tell the inventory client where a set's server is, each
-- added when missing. Only the computer is recorded: username and password stay empty, as the
-- client logs in with its operator's own login.

IF NOT EXISTS (SELECT * FROM TavoSys..syscolumns c JOIN TavoSys..sysobjects o ON o.id = c.id
               WHERE o.name = 'TavoGL' AND c.name = 'hostname')
    ALTER TABLE TavoSys..TavoGL ADD hostname varchar(20) NULL DEFAULT ''
IF NOT EXISTS (SELECT * FROM TavoSys..syscolumns c JOIN TavoSys..sysobjects o ON o.id = c.id
               WHERE o.name = 'TavoGL' AND c.name = 'servername')
    ALTER TABLE TavoSys..TavoGL ADD servername varchar(20) NULL DEFAULT ''
IF NOT EXISTS (SELECT * FROM TavoSys..syscolumns c JOIN TavoSys..sysobjects o ON o.id = c.id
               WHERE o.name = 'TavoGL' AND c.name = 'username')
    ALTER TABLE TavoSys..TavoGL ADD username varchar(20) NULL DEFAULT ''
IF NOT EXISTS (SELECT * FROM TavoSys..syscolumns c JOIN TavoSys..sysobjects o ON o.id = c.id
               WHERE o.name = 'TavoGL' AND c.name = 'password')
    ALTER TABLE TavoSys..TavoGL ADD password varchar(20) NULL DEFAULT ''
