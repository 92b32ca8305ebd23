-- How the fiscal-indicator module prints appropriation orders, added to GL_Ztcs: on pre-printed
-- forms ('0') or plain ('1'), and the preparing unit's name printed on them.

ALTER TABLE GL_Ztcs ADD
    BKDTD char(1) NOT NULL DEFAULT '0',
    BZDW char(24) NULL DEFAULT ''
