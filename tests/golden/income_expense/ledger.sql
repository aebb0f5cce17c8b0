-- date: 20040331
-- Open period 2004/03, calendar months; income and expense accounts carried to one profit
-- account; balances over several periods, one of the year before and one after the month.
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA002', '2004');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA003', '03');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA005', 'T');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA003', '/');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA004', 'RMB');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA011', '2');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA015', '4');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (1, 'ID', 'ZHANG');
insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values ('01', '记账凭证', '2', '', 'F');
insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values ('03', '转账凭证', '2', '', 'T');
insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values ('03', '20040300000007', '20040315', 'T');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA030, NBA031) values ('3131', '本年利润', '3', -1, '2', 'F', 'F', '');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA030, NBA031) values ('5101', '主营业务收入', '5', -1, '2', 'F', 'T', '3131');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA030, NBA031) values ('5102', '其他业务收入', '5', -1, '2', 'F', 'T', '3131');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA030, NBA031) values ('5401', '主营业务成本', '5', 1, '2', 'F', 'T', '3131');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA030, NBA031) values ('5502', '管理费用', '5', 1, '2', 'F', 'T', '3131');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA030, NBA031) values ('5601', '营业外支出', '5', 1, '2', 'F', 'F', '3131');
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5101', '2004', '01', 0, 12000.25, 0, 12000.25);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5101', '2004', '02', 150, 9800, 150, 9800);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5101', '2004', '03', 0, 10400.5, 0, 10400.5);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5101', '2004', '04', 0, 99999, 0, 99999);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5101', '2003', '12', 0, 88888, 0, 88888);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5102', '2004', '02', 0, 1234.565, 0, 1234.565);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5102', '2004', '03', 300, 0, 300, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5401', '2004', '01', 7000, 0, 7000, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5401', '2004', '03', 8100.1, 100.1, 8100.1, 100.1);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5502', '2004', '02', 0.1, 0, 0.1, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5502', '2004', '03', 0.2, 0.3, 0.2, 0.3);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016) values ('5601', '2004', '03', 500, 0, 500, 0);
