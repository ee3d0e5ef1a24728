/*
 * Builds a centred card with a title, an explanation and a button, styled by one sheet set on the
 * whole widget. It loads nothing itself: a click only emits retryRequested, and the listener
 * decides what to load.
 */
#include "gui/browser/unreachable_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vintra {

namespace {

// The colours and shapes of the service's pages.
constexpr char kStyle[] = R"(
  vintra--UnreachablePage { background: #eef2f7; }
  QFrame#card { background: #ffffff; border: 1px solid #dde3ec; border-radius: 10px; }
  QLabel#title { color: #1f2a37; font-size: 17px; font-weight: 600; }
  QLabel#text { color: #66768a; font-size: 13px; }
  QPushButton { background: #2f6fdb; color: #ffffff; border: none; border-radius: 8px;
                padding: 8px 22px; font-weight: 600; }
  QPushButton:hover { background: #2459b3; }
)";

}  // namespace

UnreachablePage::UnreachablePage(QWidget* parent)
    : QWidget(parent), retry_(new QPushButton(QStringLiteral("Thử lại"))) {
  setObjectName(QStringLiteral("unreachable"));
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QLatin1String(kStyle));

  auto* card = new QFrame;
  // The object names must match the # selectors in kStyle, or the rules stop applying.
  card->setObjectName(QStringLiteral("card"));
  card->setFixedWidth(440);
  auto* title = new QLabel(QStringLiteral("Không kết nối được với máy chủ Vintra"));
  title->setObjectName(QStringLiteral("title"));
  auto* text = new QLabel(
      QStringLiteral("Trang này chưa tải được. Vui lòng kiểm tra kết nối mạng, chờ một lát rồi "
                     "bấm \"Thử lại\"."));
  text->setObjectName(QStringLiteral("text"));
  // The card's width is fixed, so long text has to wrap: 440 less two margins of 24 leaves at most
  // 392 pixels a line.
  text->setWordWrap(true);
  retry_->setCursor(Qt::PointingHandCursor);
  connect(retry_, &QPushButton::clicked, this, &UnreachablePage::retryRequested);

  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(24, 22, 24, 22);
  cardLayout->setSpacing(12);
  cardLayout->addWidget(title);
  cardLayout->addWidget(text);
  // Adding the button to the card's layout makes the card its parent; until then it has none.
  cardLayout->addWidget(retry_, 0, Qt::AlignRight);

  auto* layout = new QVBoxLayout(this);
  // The alignment keeps the card at its own size instead of stretching it over the page.
  layout->addWidget(card, 0, Qt::AlignCenter);
}

}  // namespace vintra
