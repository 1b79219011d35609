/*
 * Registers the books' network service, model, service, bookshelf dialog and board settings in the
 * project's container.
 */
#include "quests/books/BookInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/ContainerExtensions.h"
#include "quests/books/BookBoardSettings.h"
#include "quests/books/BookModel.h"
#include "quests/books/BookNetworkService.h"
#include "quests/books/BookService.h"
#include "quests/books/BookshelfDialogView.h"

namespace Quillmoor::Fablegrove::Books {

void BookInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<BookNetworkService>().AsSingle();
    // Bound under its own class as well as its interface, so a writer can ask for the BookModel
    // itself and reach SetData.
    Container().BindInterfacesAndSelfTo<BookModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<BookService>().AsSingle();
    Dialogs::ContainerExtensions::BindDialogAddress<BookshelfDialogView>(Container(),
                                                                         BookshelfDialogView::DialogAddress);
    // Its drop machine and field keeper dependencies are declared optional, so this binding does
    // not require either of them to be bound.
    Container().BindInterfacesTo<BookBoardSettings>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Books
