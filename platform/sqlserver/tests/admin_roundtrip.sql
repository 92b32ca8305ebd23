-- A device, a database on it, its tables, a procedure and a trigger, a backup, the database
-- dropped and restored again.
disk init name = 'ZWDATA', physname = 'C:\backup\ZWDATA.DAT', vdevno = 100, size = 10240
GO
create database zw0001 on ZWDATA = 11
GO
exec sp_dboption 'zw0001', 'select into/bulkcopy', 'true'
GO
use zw0001
GO
create table FA_KP (kpbh char(8) not null primary key, mc varchar(40) null, yz money null)
create index IX_FA_KP_mc on FA_KP (mc)
insert FA_KP values ('00000001', '办公楼', 1200000)
insert FA_KP values ('00000002', '汽车', 150000.5)
create table FA_LOG (kpbh char(8) not null)
GO
create procedure FA_CardCount @n int output as
select @n = count(*) from FA_KP
return 0
GO
create trigger FA_KP_Log on FA_KP for insert as
insert FA_LOG select kpbh from inserted
GO
exec sp_addumpdevice 'disk', 'zwbak', 'C:\backup\zwbak.bak'
GO
use master
backup database zw0001 to disk = 'C:\backup\zw0001.bak' with init, name = 'zw0001 full'
dump database zw0001 to zwbak with init
GO
restore filelistonly from disk = 'C:\backup\zw0001.bak'
GO
drop database zw0001
GO
restore database zw0001 from disk = 'C:\backup\zw0001.bak'
GO
select kpbh, mc, yz from zw0001..FA_KP order by kpbh
GO
insert zw0001..FA_KP values ('00000003', '电脑', 9000)
GO
load database zw0001 from zwbak
GO
select count(*) cards from zw0001..FA_KP
dbcc checkdb (zw0001) with no_infomsgs
GO
use zw0001
set nocount on
declare @n int
exec FA_CardCount @n output
select n = @n
insert FA_KP values ('00000004', '打印机', 3000)
select kpbh from FA_LOG
GO
