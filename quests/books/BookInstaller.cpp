#include "quests/books/BookInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "quests/books/BookBoardSettings.h"
#include "quests/books/BookModel.h"
#include "quests/books/BookNetworkService.h"
#include "quests/books/BookService.h"

namespace Quillmoor::Fablegrove::Books {

void BookInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<BookNetworkService>().AsSingle();
    Container().BindInterfacesAndSelfTo<BookModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<BookService>().AsSingle();
    Container().BindInterfacesTo<BookBoardSettings>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Books
