/*
 * Maps each ImageNames::Picture to the name of its resource picture, and turns experience levels
 * into badge and level-page pictures. name() returns a fixed string for each listed enumerator,
 * except the twelve level badges, whose names are built from their distance to LevelBadge0.
 * levelBadge() and levelPicture() depend on the level enumerators being consecutive in the header.
 * all() depends on the enumerators running from 0 up to PictureCount.
 */
#include "platform/ImageNames.h"

#include <algorithm>

// Each name is returned exactly as the resource is named, some with a file extension and most
// without; nothing is added to it here.
QString ImageNames::name(Picture picture)
{
    // No default: a picture without a name does not build.
    switch (picture) {
    case BackButton:
        return QStringLiteral("back_3");
    case ShareButton:
        return QStringLiteral("share_h5");
    case LoginHeader:
        return QStringLiteral("head");
    case LinkDivider:
        return QStringLiteral("fenge");
    case SubmitButton:
        return QStringLiteral("tijiao-w");
    case ImagePlaceholder:
        return QStringLiteral("zhanwei");
    case NoData:
        return QStringLiteral("zanwushuju");
    case NoNetwork:
        return QStringLiteral("wangluocuowu");
    case LaunchPicture:
        return QStringLiteral("welcome_first");
    // The five guide pages are the only names here that carry ".jpg"; every other name has no
    // extension.
    case GuidePage1:
        return QStringLiteral("launch1.jpg");
    case GuidePage2:
        return QStringLiteral("launch2.jpg");
    case GuidePage3:
        return QStringLiteral("launch3.jpg");
    case GuidePage4:
        return QStringLiteral("launch4.jpg");
    case GuidePage5:
        return QStringLiteral("launch5.jpg");
    case GuideEnter:
        return QStringLiteral("launch_btn1");
    // The loading frames are numbered 1 to 4 in their names, matching Loading1 to Loading4.
    case Loading1:
        return QStringLiteral("loading_1");
    case Loading2:
        return QStringLiteral("loading_2");
    case Loading3:
        return QStringLiteral("loading_3");
    case Loading4:
        return QStringLiteral("loading_4");
    // Tab icons come in pairs, shown and selected, except TabWealth, which has a single name.
    case TabHome:
        return QStringLiteral("shouye_g");
    case TabHomeSelected:
        return QStringLiteral("shouye_o");
    case TabNearby:
        return QStringLiteral("fujin_g");
    case TabNearbySelected:
        return QStringLiteral("fujin_o");
    case TabWealth:
        return QStringLiteral("caifuzhongxin");
    case TabCommunity:
        return QStringLiteral("quanzi_g");
    case TabCommunitySelected:
        return QStringLiteral("quanzi_h");
    case TabPersonal:
        return QStringLiteral("gerenzhongxin_g");
    case TabPersonalSelected:
        return QStringLiteral("gerenzhongxin_o");
    // These two names hold non-ASCII characters, and they are matched character by character, so
    // the resource must carry exactly the same characters.
    case ShareTreasure:
        return QStringLiteral("一元夺宝_03");
    case ShareCommunity:
        return QStringLiteral("社区_03");
    case AddPhoto:
        return QStringLiteral("tianjiazhaopian");
    case Location:
        return QStringLiteral("dingwei");
    case DefaultAvatar:
        return QStringLiteral("v4_morentouxiang");
    case RowArrow:
        return QStringLiteral("right");
    case LevelBadge0:
    case LevelBadge1:
    case LevelBadge2:
    case LevelBadge3:
    case LevelBadge4:
    case LevelBadge5:
    case LevelBadge6:
    case LevelBadge7:
    case LevelBadge8:
    case LevelBadge9:
    case LevelBadge10:
    case LevelBadge11:
        // The name is "v" followed by the badge's offset from LevelBadge0: LevelBadge0 gives "v0",
        // LevelBadge7 gives "v7" and LevelBadge11 gives "v11". This works only while the twelve
        // enumerators stay consecutive.
        return QStringLiteral("v%1").arg(int(picture) - int(LevelBadge0));
    case StarFilled:
        return QStringLiteral("star");
    case StarEmpty:
        return QStringLiteral("star_k");
    case WidePlaceholder:
        return QStringLiteral("zhanweitu_750");
    case RowPlaceholder:
        return QStringLiteral("zhanweitu_200");
    case SaveToAlbum:
        return QStringLiteral("downImage");
    case BalanceSwitchOn:
        return QStringLiteral("yuegouxuan_h");
    case BalanceSwitchOff:
        return QStringLiteral("yuegouxuan_g");
    case ChoiceChecked:
        return QStringLiteral("gouxuan");
    case ChoiceUnchecked:
        return QStringLiteral("gouxuan_g");
    case AlipayLogo:
        return QStringLiteral("zhifubao");
    case WeChatPayLogo:
        return QStringLiteral("weixin");
    case UnionPayLogo:
        return QStringLiteral("yinlian");
    case OrdersToPay:
        return QStringLiteral("wode_daifukuan");
    case OrdersToUse:
        return QStringLiteral("wode_daishiyong");
    case OrdersToRate:
        return QStringLiteral("wode_daipingjia");
    case OrdersDone:
        return QStringLiteral("wode_yiwancheng");
    case EntryRatings:
        return QStringLiteral("wode_pingjia");
    case EntryFavourites:
        return QStringLiteral("wode_shoucang");
    case EntryPush:
        return QStringLiteral("wode_tuisong");
    case EntryCache:
        return QStringLiteral("wode_huancun");
    case EntryCooperation:
        return QStringLiteral("wode_hezuo");
    case EntryAbout:
        return QStringLiteral("wode_guanyu");
    case MessagesButton:
        return QStringLiteral("wode_xiaoxi");
    case BarSearch:
        return QStringLiteral("nav_search");
    case BarVoice:
        return QStringLiteral("yuyin");
    case BarMessages:
        return QStringLiteral("xiaoxi");
    case BarClear:
        return QStringLiteral("nav_clear");
    case BarCancel:
        return QStringLiteral("quxiao_nav");
    case BarMap:
        return QStringLiteral("nav_map");
    case HistoryKeyword:
        return QStringLiteral("lishijilu");
    case BankCardBackground:
        return QStringLiteral("ka_bg");
    // RatedStore and Location have different names, so they are separate resources.
    case RatedStore:
        return QStringLiteral("dingwei1");
    case PushOpen:
        return QStringLiteral("push_open");
    case PushClose:
        return QStringLiteral("push_close");
    case Logo:
        return QStringLiteral("logo");
    case AboutAgreement:
        return QStringLiteral("yonghuxieyi");
    case AboutQuestions:
        return QStringLiteral("changjianwenti");
    case AboutHotline:
        return QStringLiteral("kefudianhua");
    case CentreOrders:
        return QStringLiteral("new_wodedingdan");
    case CentreRatings:
        return QStringLiteral("new_wodedianping");
    case CentreFavourites:
        return QStringLiteral("new_wodeshoucang");
    case CentrePush:
        return QStringLiteral("new_tuisong");
    case CentreCache:
        return QStringLiteral("new_qingkong");
    case CentreAbout:
        return QStringLiteral("new_about");
    case CentreHeader:
        return QStringLiteral("bg_jianbian");
    case LevelIcon:
        return QStringLiteral("level_icon");
    case LogoutButton:
        return QStringLiteral("tuichu_w");
    case MoreDiscountGuide:
        return QStringLiteral("youhuizhinan");
    case MorePaymentHelp:
        return QStringLiteral("zhifubangzhu");
    case MoreMessageSwitch:
        return QStringLiteral("xiaoxikaiguan");
    case MoreClearCache:
        return QStringLiteral("qingkonghuancun");
    case MoreFeedback:
        return QStringLiteral("yijianfankui");
    case MoreAbout:
        return QStringLiteral("guanyuwomen");
    // Unlike the badges, the level-page pictures are listed one by one, so their names do not
    // depend on the enumerators' order.
    case LevelPicture0:
        return QStringLiteral("lv0");
    case LevelPicture1:
        return QStringLiteral("lv1");
    case LevelPicture2:
        return QStringLiteral("lv2");
    case LevelPicture3:
        return QStringLiteral("lv3");
    case LevelPicture4:
        return QStringLiteral("lv4");
    case LevelPicture5:
        return QStringLiteral("lv5");
    case LevelPicture6:
        return QStringLiteral("lv6");
    case LevelPicture7:
        return QStringLiteral("lv7");
    case LevelPicture8:
        return QStringLiteral("lv8");
    case LevelPicture9:
        return QStringLiteral("lv9");
    case LevelPicture10:
        return QStringLiteral("lv10");
    case LevelPicture11:
        return QStringLiteral("lv11");
    case LevelRules:
        return QStringLiteral("level_rules");
    case DistrictsClosed:
        return QStringLiteral("quxian1");
    case DistrictsOpen:
        return QStringLiteral("quxian2");
    case CityGridCamera:
        return QStringLiteral("BoAssetsCamera");
    // PictureCount only marks the end of the list and has no picture.
    case PictureCount:
        break;
    }
    // PictureCount, and any value that no case returns for, get an empty string.
    return QString();
}

ImageNames::Picture ImageNames::levelBadge(qint64 level)
{
    // The level is clamped while still 64-bit, before the cast to int. A huge level such as
    // 4,294,967,299 therefore gives LevelBadge11 instead of wrapping around. Level 7 gives
    // LevelBadge7, and -2 gives LevelBadge0.
    return Picture(int(LevelBadge0) + int(std::clamp<qint64>(level, 0, 11)));
}

ImageNames::Picture ImageNames::levelPicture(qint64 level)
{
    // Clamped the same way: level 3 gives LevelPicture3, and 20 gives LevelPicture11.
    return Picture(int(LevelPicture0) + int(std::clamp<qint64>(level, 0, 11)));
}

QList<ImageNames::Picture> ImageNames::all()
{
    QList<Picture> pictures;
    // Casting each index back to Picture works because the enumerators carry no explicit values,
    // so they run 0, 1, 2 and onward; PictureCount itself is left out.
    for (int i = 0; i < PictureCount; ++i)
        pictures.append(Picture(i));
    return pictures;
}
