// The account list of page one on a fake host: what the grid shows for the accounts, the
// grid events, the corner button and the keys of the grid.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <memory>

#include "host/Errors.h"
#include "plugin/FrmVOLda28.h"
#include "support/FakeDecoder.h"
#include "support/QtApp.h"
#include "wizard/AccountGridDesign.h"

namespace volda28 {
namespace {

using testsupport::FakeDecoder;
using testsupport::FakeGateway;

const std::vector<std::string> kColumns = {"ANBA001", "ANBA004", "ANBA012", "ANBA017",  "ANBA019",
                                           "ANBA018", "ANBA023", "ANBA031", "ANBA031C", "BNBA012",
                                           "BNBA017", "BNBA019", "BNBA018", "BNBA023"};

// One account list row; nullopt is a NULL column (as the left join gives for a missing
// profit account).
using Row = std::vector<std::optional<std::string>>;

host::ResultData AccountRows(const std::vector<Row>& rows) {
  host::ResultData data;
  for (const auto& name : kColumns) data.fields.push_back({name, host::FieldType::Text, 11});
  for (const Row& row : rows) {
    std::vector<host::DbValue> values;
    for (const auto& v : row) values.push_back(v ? host::DbValue(*v) : host::DbValue());
    data.rows.push_back(std::move(values));
  }
  return data;
}

class AccountList : public testing::Test {
 protected:
  void SetUp() override { testsupport::TestApp(); }

  // Starts the form attended on a ledger holding `rows` as the account list.
  void Start(const std::vector<Row>& rows) {
    decoder.gateway.AddResult("from KJSNBA AS A", AccountRows(rows));
    // No voucher types.
    decoder.gateway.defaultResult = FakeGateway::Texts({"NUA001", "NUA002"}, {});
    form = std::make_unique<TfrmVOLda28>(decoder.Context());
    ASSERT_TRUE(form->BeforeStart());
  }

  QString Cell(int row, int column) const {
    const QAbstractItemModel* model = form->gdData->model();
    return model->data(model->index(row, column)).toString();
  }

  FakeDecoder decoder;
  std::unique_ptr<TfrmVOLda28> form;
};

const std::optional<std::string> N;  // NULL

TEST_F(AccountList, GridShowsTheSixColumnsWithAuxiliaryItemsOfEachAccount) {
  Start({
      // Every item on the P&L account; its profit account named but missing (B all NULL).
      {"5101", "主营业务收入", "T", "T", "T", "T", "P01", "3199", N, N, N, N, N, N},
      // Department on the P&L account only: the second column stays empty.
      {"5401", "主营业务成本", "T", "F", "F", "F", "", "3131", "本年利润", "F", "F", "F", "F", ""},
      // "t" is not set and "F" as project item counts; the profit account's own items.
      {"5501", "销售费用", "t", "t", "t", "t", "F", "3131", "本年利润", "T", "", "", "T", N},
      // No profit account at all.
      {"5601", "营业外支出", N, N, N, N, N, "", N, N, N, N, N, N},
  });

  const QAbstractItemModel* model = form->gdData->model();
  ASSERT_EQ(model->columnCount(), 6);
  const QStringList titles = {"损益科目编号",     "损益科目名称",     "辅助账项",
                              "本年利润科目编号", "本年利润科目名称", "辅助账项"};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), titles[c]) << c;
  ASSERT_EQ(model->rowCount(), 4);

  const std::vector<QStringList> shown = {
      {"5101", "主营业务收入", "部门 客户 供应商 员工 项目", "3199", "", ""},
      {"5401", "主营业务成本", "部门", "3131", "本年利润", ""},
      {"5501", "销售费用", "项目", "3131", "本年利润", "部门 员工"},
      {"5601", "营业外支出", "", "", "", ""},
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Cell(r, c), shown[r][c]) << "row " << r << " col " << c;

  // The stored flag strings behind the shown text.
  form->ADODataSet1->First();
  EXPECT_EQ(form->ADODataSet1AINFO->AsString(), "11111");
  EXPECT_EQ(form->ADODataSet1BINFO->AsString(), "00000");
  form->ADODataSet1->Last();
  EXPECT_EQ(form->ADODataSet1AINFO->AsString(), "00000");
}

TEST_F(AccountList, GridEventsGoToTheSendingGridAndRefuseAnyOtherSender) {
  Start({});
  host::TurDBGrid& grid = *form->gdData;

  QFont font;
  QBrush brush;
  host::GridDrawState alternateRow;
  alternateRow.row = 1;
  form->gdDataCalcCellColors(&grid, nullptr, alternateRow, false, font, brush);
  EXPECT_EQ(brush.color(), host::ColorFromTColor(15853276));

  QBrush title;
  Qt::Alignment alignment = Qt::AlignLeft;
  form->gdDataCalcTitleAttributes(&grid, "ANBA001", font, title, alignment);
  EXPECT_EQ(title.color(), host::ColorFromTColor(14335898));
  EXPECT_EQ(alignment, Qt::AlignLeft);  // left as the grid set it

  host::GridTitleImageAttributes image;
  image.imageIndex = 3;
  form->gdDataCalcTitleImage(&grid, nullptr, image);
  EXPECT_EQ(image.imageIndex, -1);

  QObject stranger;
  EXPECT_THROW(form->gdDataCalcCellColors(&stranger, nullptr, {}, false, font, brush),
               host::HostError);
  EXPECT_THROW(form->gdDataCalcTitleAttributes(&stranger, "ANBA001", font, brush, alignment),
               host::HostError);
  EXPECT_THROW(form->gdDataCalcTitleImage(nullptr, nullptr, image), host::HostError);
}

TEST_F(AccountList, CornerButtonOpensTheFieldLayoutEditor) {
  Start({});
  ASSERT_NE(form->gdDataButton, nullptr);
  EXPECT_EQ(form->gdDataButton, form->gdData->CornerButton());
  QTest::mouseClick(form->gdDataButton, Qt::LeftButton);
  EXPECT_EQ(decoder.editFixFieldCalls, 1);
  EXPECT_TRUE(decoder.errors.empty());
}

TEST_F(AccountList, EnterMovesToTheNextCellAndNothingIsEditable) {
  Start({{"5101", "主营业务收入", "T", "", "", "", "", "3131", "本年利润", "", "", "", "", ""}});
  host::TurDBGrid& grid = *form->gdData;
  grid.setCurrentIndex(grid.model()->index(0, 0));
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(grid.currentIndex().column(), 1);
  QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(grid.currentIndex().column(), 2);
  EXPECT_FALSE(grid.model()->flags(grid.currentIndex()) & Qt::ItemIsEditable);
}

TEST(TitleFontFamily, PrefersSongTiThenTheFirstInstalledFallback) {
  testsupport::TestApp();
  const QStringList fallbacks = {"SimSun", "WenQuanYi Micro Hei"};
  EXPECT_EQ(TitleFontFamily({"DejaVu Sans", "宋体", "SimSun"}, fallbacks), "宋体");
  EXPECT_EQ(TitleFontFamily({"wenquanyi micro hei", "SimSun"}, fallbacks), "SimSun");
  EXPECT_EQ(TitleFontFamily({"DejaVu Sans", "WenQuanYi Micro Hei"}, fallbacks),
            "WenQuanYi Micro Hei");
  EXPECT_EQ(TitleFontFamily({"DejaVu Sans"}, fallbacks), QFont().family());
}

}  // namespace
}  // namespace volda28
