-- The fund-asset category and its card style. One batch, run after the presets.

INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, yjnx, jtss, zjff, kpys) VALUES ('', '01', '基金类资产', 0, '0', 1, 8)
INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES ('', 8, '基金类卡片样式')
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, -2, '', '2', 15, 89, 615, 0, '宋体', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, -2, '', '2', 15, 269, 615, 0, '宋体', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 0, '固定资产卡片', '0', 250, 18, 140, 0, '楷体_GB2312', 16, 0, 2)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 1, '卡片编号', '0', 67, 60, 161, 0, '宋体', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 2, '固定资产代码', '0', 43, 95, 185, 0, '宋体', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 3, '类别代码', '0', 67, 124, 161, 0, '宋体', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 4, '类别名称', '0', 273, 124, 336, 0, '宋体', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 5, '录入人', '0', 77, 274, 150, 0, '楷体_GB2312', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 6, '录入日期', '4', 420, 274, 150, 0, '楷体_GB2312', 9, -2147483640, 0)
INSERT INTO FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) VALUES ('', 8, 5, '固定资产名称', '0', 248, 94, 361, 0, '宋体', 9, -2147483640, 0)
