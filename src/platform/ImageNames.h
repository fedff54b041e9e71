#pragma once

#include <QList>
#include <QString>

// Every picture of the client's own the screens show. Screens name their pictures through this
// list only, never by a text of their own, so the test that checks each picture is drawn
// covers every name the code asks for.
class ImageNames
{
public:
    // One picture. A new one is added here; the compiler then asks for its resource name.
    enum Picture {
        BackButton, // the web pages' round back button
        ShareButton, // the web pages' round share button
        LoginHeader, // the login screen's header
        LinkDivider, // a thin upright divider (between the login screen's two links, before a row's icon)
        SubmitButton, // the wide button of the password-recovery steps
        ImagePlaceholder, // the picture shown until a photo is there
        NoData, // "nothing here yet"
        NoNetwork, // "no connection"
        LaunchPicture, // the launch picture under the advertisement
        GuidePage1, // the first-run guide's five pages
        GuidePage2,
        GuidePage3,
        GuidePage4,
        GuidePage5,
        GuideEnter, // the guide's enter button
        Loading1, // the loading panel's four frames
        Loading2,
        Loading3,
        Loading4,
        TabHome, // the tab bar's icons, each shown and not shown
        TabHomeSelected,
        TabNearby,
        TabNearbySelected,
        TabWealth,
        TabCommunity,
        TabCommunitySelected,
        TabPersonal,
        TabPersonalSelected,
        ShareTreasure, // the one-yuan-treasure page's share picture
        ShareCommunity, // the community page's share picture
        AddPhoto, // the post page's add-photo tile
        Location, // the post page's location pin
        DefaultAvatar, // the avatar shown while the user has none
        RowArrow, // the arrow at the end of a row that opens a page
        LevelBadge0, // the experience-level badges, level 0 to 11 in order
        LevelBadge1,
        LevelBadge2,
        LevelBadge3,
        LevelBadge4,
        LevelBadge5,
        LevelBadge6,
        LevelBadge7,
        LevelBadge8,
        LevelBadge9,
        LevelBadge10,
        LevelBadge11,
        StarFilled, // a filled star of a rating
        StarEmpty, // an empty star of a rating
        WidePlaceholder, // stands in for a wide server picture (store header, album, photo browser)
        RowPlaceholder, // stands in for the picture of a list row
        TravelBanner1, // the travel list's three banner pictures
        TravelBanner2,
        TravelBanner3,
        TravelTabs0, // the travel list's tab row, one picture per attraction list with its own tab chosen
        TravelTabs1,
        TravelTabs2,
        TravelTabs3,
        TravelHejianFushu, // the twelve attraction pictures of the travel lists, list by list
        TravelShengtaiSpa,
        TravelJiGarden,
        TravelWuqiaoAcrobatics,
        TravelBeidaMosque,
        TravelIronBuddhaTemple,
        TravelGreatWall,
        TravelForbiddenCity,
        TravelTempleOfHeaven,
        TravelFerrisWheel,
        TravelCarrierPark,
        TravelOceanWorld,
        TravelDetailPage, // the travel detail page, drawn whole
        TravelOrderPage, // the travel order page, drawn whole
        TravelCustomForm, // the custom-travel form, with the places of its fields
        TravelCustomDone, // the custom-travel result page, drawn whole
        PictureCountBackground, // the dark square under a picture count
        PictureCountIcon, // the small picture sign of a picture count
        NavigateIcon, // the route sign at the end of an address
        PhoneIcon, // the handset at the end of a phone number
        MoreArrow, // the arrow after "查看更多"
        SaveToAlbum, // the photo browser's save button
        BalanceSwitchOn, // the pay page's balance switch, on and off
        BalanceSwitchOff,
        ChoiceChecked, // the pay page's channel check, chosen and not
        ChoiceUnchecked,
        AlipayLogo, // the pay page's channel marks
        WeChatPayLogo,
        UnionPayLogo,
        OrdersToPay, // the personal tab's order shortcuts: to pay, to use, to rate, done
        OrdersToUse,
        OrdersToRate,
        OrdersDone,
        EntryRatings, // the personal tab's entries: own ratings, favourites, push, cache, cooperation, about
        EntryFavourites,
        EntryPush,
        EntryCache,
        EntryCooperation,
        EntryAbout,
        MessagesButton, // the personal tab's messages button on its orange header
        BarSearch, // the magnifier at the start of the search bars' field
        BarVoice, // the search bars' voice-search button
        BarMessages, // the search bars' messages button
        BarClear, // the voice button while the field is edited: clears the text
        BarCancel, // the messages button while the field is edited: ends the editing
        BarMap, // the nearby bar's button to the map
        HistoryKeyword, // the clock in front of a keyword of the search history
        BankCardBackground, // the bank-card page's card, under the holder and the number
        RatedStore, // the pin before the store's name in the user's own ratings
        PushOpen, // the push page's picture while notifications are allowed, and while they are not
        PushClose,
        Logo, // the product logo of the about page
        AboutAgreement, // the about page's rows: user agreement, frequent questions, hotline
        AboutQuestions,
        AboutHotline,
        CentreOrders, // the older personal centre's rows: orders, ratings, favourites, push, cache, about
        CentreRatings,
        CentreFavourites,
        CentrePush,
        CentreCache,
        CentreAbout,
        CentreHeader, // the older personal centre's header
        LevelIcon, // the older personal centre's level strip icon
        LogoutButton, // the older personal centre's logout button
        MoreDiscountGuide, // the more page's rows: discount guide, payment help, message switch, cache, feedback, about
        MorePaymentHelp,
        MoreMessageSwitch,
        MoreClearCache,
        MoreFeedback,
        MoreAbout,
        LevelPicture0, // the level page's pictures, level 0 to 11 in order
        LevelPicture1,
        LevelPicture2,
        LevelPicture3,
        LevelPicture4,
        LevelPicture5,
        LevelPicture6,
        LevelPicture7,
        LevelPicture8,
        LevelPicture9,
        LevelPicture10,
        LevelPicture11,
        LevelRules, // the level page's picture of the level rules
        DistrictsClosed, // the city picker's arrow of the district grid, closed and open
        DistrictsOpen,
        CityGridCamera, // the picture a city grid row keeps
        FavouriteOn, // the store and deal bars' favourite button: collected and not
        FavouriteOff,
        StorePhone, // the store and deal pages' call button
        PayAtStore, // the store page's pay-at-store row
        DealGrantee, // the deal page's refund promises
        FilterDown, // a filter button's arrow while its drop-down is closed, and while it is open
        FilterUp,
        FilterTick, // the tick of the chosen row of a drop-down
        FilterFold, // the fold mark at the foot of a drop-down
        WithdrawButton, // the wealth tab's three header buttons, each not pressed and pressed: withdraw, rebates, funds
        WithdrawButtonPressed,
        RebateButton,
        RebateButtonPressed,
        FundButton,
        FundButtonPressed,
        WealthInviteCode, // the wealth tab's rows: invitation code, contacts, circle, bank card
        WealthContacts,
        WealthCircle,
        WealthBankCard,
        WealthQrMark, // the small QR mark beside the invitation-code row's arrow
        BalanceRefresh, // the refresh mark after the wealth tab's balance
        FundIn, // the fund records' money in and money out, and the rebate records' icon
        FundOut,
        RebateRecord,
        SexFemale, // the invitation card's sex icons after the nickname
        SexMale,
        LogoSmall, // the logo in the middle of the invitation QR code
        InviteBadge, // the contacts' badge behind "邀请%@人"
        MapPin, // a store's pin on the nearby map
        MapGo, // the directions mark at the right of a store's callout
        MapFrame, // the dark frame of the nearby map's buttons
        MapRight, // the arrow of the nearby map's buttons
        CalloutPlaceholder, // stands in for a store's picture in its map callout
        OrderTabAll, // the order list's tabs, each shown and chosen: all, to use, to rate, done
        OrderTabAllSelected,
        OrderTabWaitUse,
        OrderTabWaitUseSelected,
        OrderTabWaitComment,
        OrderTabWaitCommentSelected,
        OrderTabDone,
        OrderTabDoneSelected,
        PictureCount
    };

    // The resource name of a picture ("back_3", "launch1.jpg").
    static QString name(Picture picture);
    // The badge of an experience level ("v%ld" of the level; levels outside 0 to 11 are clamped).
    static Picture levelBadge(qint64 level);
    // The level page's picture of an experience level ("lv%ld" of the level; levels outside 0 to 11 are clamped).
    static Picture levelPicture(qint64 level);
    // Every picture, in the order above.
    static QList<Picture> all();

    ImageNames() = delete;
};
