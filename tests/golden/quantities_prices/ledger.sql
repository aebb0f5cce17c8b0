-- date: 20041231
-- Open period 2004/12, calendar months, prices of six decimals; quantities of five and six
-- decimals, kept as the balances give them, on accounts carried to a profit account that keeps
-- quantities. quantities.txt holds each line's quantity and price as the ledger holds them.
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA002', '2004');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA003', '12');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA005', 'T');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA003', '/');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA004', 'RMB');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA011', '6');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA015', '4');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (1, 'ID', 'WANG');
insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values ('01', '记账凭证', '2', '', 'T');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA015, NBA030, NBA031) values ('4103', '本年利润', '4', -1, '2', 'F', 'T', 'F', '');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA015, NBA030, NBA031) values ('6051', '其他业务收入', '5', -1, '2', 'F', 'T', 'T', '4103');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA015, NBA030, NBA031) values ('6401', '主营业务成本', '5', 1, '2', 'F', 'T', 'T', '4103');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA015, NBA030, NBA031) values ('6402', '其他业务成本', '5', 1, '2', 'F', 'T', 'T', '4103');
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('6051', '2004', '11', 'RMB', '', '', '', '', '', 0, 750.25, 0, 750.25, 0, 0.000123);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('6401', '2004', '01', 'RMB', '', '', '', '', '', 39827.02, 0, 39827.02, 0, 398.33333, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('6401', '2004', '07', 'RMB', '', '', '', '', '', 178451.61, 0, 178451.61, 0, 1845, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('6402', '2004', '12', 'RMB', '', '', '', '', '', 2686, 0, 2686, 0, 27.923456, 0);
