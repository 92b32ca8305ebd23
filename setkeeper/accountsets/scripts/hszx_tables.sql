-- The reimbursement tables of the central-finance module, inside the general ledger. One batch,
-- run inside the creation's transaction.

CREATE TABLE GL_BZFY (
    FYID int NOT NULL,
    FYMC char(28) NOT NULL,
    CONSTRAINT PK_GL_BZFY PRIMARY KEY CLUSTERED (FYID)
)
CREATE UNIQUE INDEX IX_GL_BZFY_1 ON GL_BZFY (FYMC)

CREATE TABLE GL_BZD (
    gsdm char(12) NOT NULL DEFAULT ' ',
    bh int NOT NULL,
    zh char(24) NOT NULL,
    bzy char(24) NOT NULL,
    lrrq char(8) NOT NULL,
    bzdwfzr char(24) NULL,
    bzdwsh char(1) NULL,
    bzdwsm char(50) NULL,
    kjzg char(24) NULL,
    kjzgsh char(1) NULL,
    kjzgshyj char(50) NULL,
    CONSTRAINT PK_GL_BZD PRIMARY KEY CLUSTERED (gsdm, bh)
)
CREATE UNIQUE INDEX IX_GL_BZD_1 ON GL_BZD (zh, bh)

CREATE TABLE GL_BZDMX (
    gsdm char(12) NOT NULL DEFAULT ' ',
    bh int NOT NULL,
    FYID int NOT NULL,
    BZJE float NOT NULL,
    BZDJSL int NOT NULL,
    HZJE float NULL DEFAULT 0,
    HZDJSL int NULL DEFAULT 0,
    CONSTRAINT PK_GL_BZDMX PRIMARY KEY CLUSTERED (gsdm, bh, FYID)
)

CREATE TABLE GL_BZDTP (
    gsdm char(12) NOT NULL DEFAULT ' ',
    bh int NOT NULL,
    FYID int NOT NULL,
    tpbh int NOT NULL,
    djtp image NULL,
    yhz char(1) NULL,
    CONSTRAINT PK_GL_BZDTP PRIMARY KEY CLUSTERED (gsdm, bh, FYID, tpbh)
)

CREATE TABLE GL_Hszxqx (
    gsdm char(12) NOT NULL DEFAULT ' ',
    Rules char(18) NOT NULL,
    CZY char(24) NOT NULL,
    CONSTRAINT PK_GL_Hszxqx PRIMARY KEY CLUSTERED (gsdm, Rules, CZY)
)
