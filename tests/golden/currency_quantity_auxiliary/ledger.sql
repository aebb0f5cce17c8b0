-- date: 20041031
-- Open period 2004/10 from the period table, numbering by prefix and month; a profit account
-- that keeps foreign currency, quantities, departments and projects but not customers; a
-- profit account that keeps nothing.
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA002', '2004');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA003', '10');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CFA005', 'F');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA003', '-');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA004', 'RMB');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA011', '3');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, 'CAA015', '4');
insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (1, 'ID', 'LI');
insert into KJSNAB (NAB001, NAB002, NAB003, NAB004) values ('2004', '10', '20040926', '20041025');
insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values ('08', '转账凭证', '5', 'ZZ', 'T');
insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values ('08', 'ZZ200410000041', '20041002', 'T');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values ('3131', '本年利润', '3', -1, '2', 'F', 'T', 'T', 'T', 'F', 'F', 'T', 'T', 'F', '');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values ('3132', '本年利润-其他', '3', -1, '2', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'PRJ', 'F', '');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values ('5101', '主营业务收入', '5', -1, '2', 'F', 'T', 'T', 'T', 'T', 'F', 'F', 'T', 'T', '3131');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values ('5301', '投资收益', '5', -1, '1', 'F', 'F', 'F', 'F', 'F', 'F', 'F', '', 'T', '3132');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values ('5401', '主营业务成本', '5', 1, '2', 'F', 'T', 'F', 'T', 'F', 'T', 'F', '', 'T', '3131');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values ('5501', '营业费用', '5', 1, '2', 'F', 'F', 'F', 'F', 'F', 'T', 'F', '', 'T', '3132');
insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values ('5601', '营业外支出', '5', 1, '2', 'F', 'F', 'F', 'F', 'F', 'F', 'F', '', 'T', '3132');
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5101', '2004', '09', 'USD', '', 'D01', 'C01', '', 'P01', 0, 68275, 0, 10000, 0, 20);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5101', '2004', '10', 'USD', '', 'D01', 'C02', '', 'P01', 0, 13655, 0, 2000, 0, 4);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5101', '2004', '10', 'RMB', '', 'D02', 'C01', '', '', 0, 3000, 0, 3000, 0, 7);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5301', '2004', '05', 'RMB', '', '', '', '', 'X1', 0, 450.45, 0, 450.45, 0, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5401', '2004', '10', 'RMB', 'E01', 'D01', '', '', '', 52000, 0, 52000, 0, 13, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5501', '2004', '08', 'RMB', 'E02', '', '', '', '', 800, 0, 800, 0, 0, 0);
insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5601', '2004', '02', 'RMB', '', '', '', '', '', 66.6, 0, 66.6, 0, 0, 0);
