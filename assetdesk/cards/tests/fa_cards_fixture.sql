-- The fixed-asset tables and columns the card services touch, with the account set's types.
-- The operator-name columns (lrr, shr, zxr, jsr, sxr) are as wide as an operator's name.
create table PubGszl (gsdm char(12) not null, gsmc char(60) null)
create table PUBBMXX (gsdm char(12) not null default ' ', bmdm char(12) not null,
  bmmc char(30) not null)
create table GL_XMZL (gsdm char(12) not null default ' ', XMDM char(12) not null,
  XMMC char(26) not null)
create table FA_Bmzj (gsdm char(12) not null default ' ', bmdm char(12) not null,
  kmdm char(16) null, kmmc char(20) null,
  constraint PK_Fa_Bmjz primary key (gsdm, bmdm))
create table FA_Gdlb (gsdm char(12) not null default ' ', lbdm char(40) not null,
  lbmc char(50) not null, yjnx int null, cjl float null default 0, jldw char(6) null,
  jtss char(1) null, zjff smallint not null, kpys smallint null,
  constraint PK_FA_Gdlb primary key (gsdm, lbdm))
create table FA_Syzk (gsdm char(12) not null default ' ', zkdm char(4) not null,
  zkmc char(24) not null, jtzj char(1) not null default '1', zdy char(1) not null default '1',
  constraint PK_FA_Syzk primary key (gsdm, zkdm))
create table FA_Zjfs (gsdm char(12) not null default ' ', zjdm char(4) not null,
  zjfs char(24) not null, kmdm char(16) null, kmmc char(20) null,
  zdy char(1) not null default '1', constraint PK_FA_Zjfs primary key (gsdm, zjdm))
create table FA_Zjff (gsdm char(12) not null default ' ', zjffdm smallint not null,
  zjffmc char(24) not null, yzjl char(245) null, yzje char(245) null, bz char(1) null default '1',
  constraint PK_FA_Zjffdm primary key (gsdm, zjffdm))
create table FA_Kp (gsdm char(12) not null default ' ', kpbh int not null, gddm char(40) not null,
  lbdm char(40) not null, lbmc char(50) not null, gdmc char(50) not null, zjkmdm char(16) null,
  yzx char(1) not null default '0', ljgzl numeric(16,2) null default 0,
  gzzl numeric(16,2) null default 0, gzldw char(8) null, yz numeric(16,2) not null default 0,
  gdsl numeric(16,5) null default 1, yzjl float null default 0,
  yzje numeric(16,2) null default 0, jcz numeric(16,2) null default 0,
  jz numeric(16,2) null default 0, jczl float null default 0,
  ljzj numeric(16,2) null default 0, ksrq char(8) null, yynx int null default 0,
  yjnx int null default 0, zjff smallint not null, yyyf smallint not null default 0,
  bmdm char(12) not null default '', bmmc char(30) not null default '',
  sybmdm char(12) not null default '', sybm char(30) not null default '',
  zkdm char(4) not null default '', zkmc char(24) not null default '',
  jsfs char(24) null default '', zjfs char(24) null default '', lrr char(10) not null,
  lrrq char(8) not null, bzpz char(1) not null, pzh char(10) null, ysh char(1) not null,
  shr char(10) null, zxr char(10) null, zxrq char(8) null, jzzbj money null,
  constraint PK_FA_Kp primary key (gsdm, kpbh))
create unique index ix_FA_Kp_Gddm on FA_Kp (gsdm, gddm)
create table FA_Bdd (gsdm char(12) not null default ' ', bddbh int not null,
  gddm char(40) not null, bdlx char(1) not null, djh char(12) null, bdqnr char(40) not null,
  bdhnr char(40) not null, bmyy char(50) null, bdrq char(8) not null, hbmc char(8) null,
  hl numeric(16,5) null default 0, bz char(24) null, jsr char(10) not null,
  bzpz char(1) not null, pzrq char(8) null, pzh char(10) null, ysh char(1) not null,
  sxr char(10) null, constraint PK_FA_Bdd primary key (gsdm, bddbh))
create table FA_Fssb (gsdm char(12) not null default ' ', gddm char(40) not null,
  sbbh int not null, sbh char(20) null, sbmc char(40) not null,
  constraint PK_Fssb_Kpbh primary key (gsdm, gddm, sbbh))
create table FA_Gzl (gsdm char(12) not null default ' ', gddm char(20) not null,
  gzdw char(8) null, kjnd char(4) not null,
  gzl01 numeric(16,2) null default 0, gzl02 numeric(16,2) null default 0,
  gzl03 numeric(16,2) null default 0, gzl04 numeric(16,2) null default 0,
  gzl05 numeric(16,2) null default 0, gzl06 numeric(16,2) null default 0,
  gzl07 numeric(16,2) null default 0, gzl08 numeric(16,2) null default 0,
  gzl09 numeric(16,2) null default 0, gzl10 numeric(16,2) null default 0,
  gzl11 numeric(16,2) null default 0, gzl12 numeric(16,2) null default 0,
  constraint PK_FA_Gzl primary key (gsdm, gddm, kjnd))
create table FA_rq (gsdm char(12) not null default ' ', rq char(8) not null,
  zjpz char(1) not null default '0', constraint PK_FA_Rq primary key (gsdm, rq))
create table FA_Zjfp (gsdm char(12) not null, gddm char(20) not null, kjnd char(4) not null,
  zj01 numeric(16,2) null default 0, zj02 numeric(16,2) null default 0,
  zj03 numeric(16,2) null default 0, zj04 numeric(16,2) null default 0,
  zj05 numeric(16,2) null default 0, zj06 numeric(16,2) null default 0,
  zj07 numeric(16,2) null default 0, zj08 numeric(16,2) null default 0,
  zj09 numeric(16,2) null default 0, zj10 numeric(16,2) null default 0,
  zj11 numeric(16,2) null default 0, zj12 numeric(16,2) null default 0,
  zjl01 float null default 0, zjl02 float null default 0, zjl03 float null default 0,
  zjl04 float null default 0, zjl05 float null default 0, zjl06 float null default 0,
  zjl07 float null default 0, zjl08 float null default 0, zjl09 float null default 0,
  zjl10 float null default 0, zjl11 float null default 0, zjl12 float null default 0,
  bmmc01 char(20) null, bmmc02 char(20) null, bmmc03 char(20) null, bmmc04 char(20) null,
  bmmc05 char(20) null, bmmc06 char(20) null, bmmc07 char(20) null, bmmc08 char(20) null,
  bmmc09 char(20) null, bmmc10 char(20) null, bmmc11 char(20) null, bmmc12 char(20) null,
  constraint PK_FA_Zjfp primary key (gsdm, gddm, kjnd))
