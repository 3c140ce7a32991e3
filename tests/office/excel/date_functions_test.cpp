// Date and time worksheet functions: each table row is a formula and the value the worksheet
// gives for it (the functions' documented examples where they have one). The book's clock reads
// 15 March 2023; C1 holds TRUE, C2 the text "7", C3 nothing.
#include "excel_test_support.h"

namespace office::excel::testing {
namespace {

using DateFunctions = BookFixture;
using K = ErrorCode;

// DATEVALUE drops any time part, but a time alone, a numeric text or a number gives #VALUE!.
// Serial 60 is the 29 February 1900 that the date system counts, so "2/29/1900" is accepted while
// "2023-02-29" is not.
TEST_F(DateFunctions, DatesFromTextsAndMonthsAway) {
  // EDATE and EOMONTH truncate a fractional month count toward zero, so -1.5 acts as -1 and
  // EOMONTH of 1 January 2011 gives 40543, 31 December 2010. An empty start counts as 0 and the
  // text "7" as 7, giving 31 and 38, but TRUE gives #VALUE!. An unreadable month text outranks a
  // start out of range.
  RunTable({
      {"=DATEVALUE(\"8/22/2011\")", N(40777)},
      {"=DATEVALUE(\"22-MAY-2011\")", N(40685)},
      {"=DATEVALUE(\"2011/02/23\")", N(40597)},
      {"=DATEVALUE(\"March 5, 2024\")", N(45356)},
      {"=DATEVALUE(\"5 March 2024\")", N(45356)},
      {"=DATEVALUE(\"5-Jul\")", N(45112)},  // the year of the clock
      {"=DATEVALUE(\"2024-02-29\")", N(45351)},
      {"=DATEVALUE(\"2023-02-29\")", E(K::kValue)},
      {"=DATEVALUE(\"2/29/1900\")", N(60)},
      {"=DATEVALUE(\" 8/22/2011 6:35 PM \")", N(40777)},  // the time is dropped
      {"=DATEVALUE(\"12/31/1899\")", E(K::kValue)},
      {"=DATEVALUE(\"10:30\")", E(K::kValue)},
      {"=DATEVALUE(\"40777\")", E(K::kValue)},
      {"=DATEVALUE(40777)", E(K::kValue)},
      {"=DATEVALUE(C3)", E(K::kValue)},
      {"=DATEVALUE(1/0)", E(K::kDiv0)},
      {"=EDATE(DATE(2011,1,15),1)", N(40589)},
      {"=EDATE(DATE(2011,1,15),-1)", N(40527)},
      {"=EDATE(DATE(2011,1,31),1)", N(40602)},  // 28 February
      {"=EDATE(DATE(2024,1,31),1)", N(45351)},  // 29 February
      {"=EDATE(DATE(2024,2,29),12)", N(45716)},
      {"=EDATE(DATE(1900,1,31),1)", N(60)},
      {"=EDATE(\"1/15/2011\",1.9)", N(40589)},
      {"=EDATE(DATE(2011,1,15),-1.9)", N(40527)},
      {"=EDATE(40558.75,0)", N(40558)},
      {"=EDATE(C3,1)", N(31)},
      {"=EDATE(C2,1)", N(38)},
      {"=EDATE(C1,1)", E(K::kValue)},
      {"=EDATE(-1,1)", E(K::kNum)},
      {"=EDATE(DATE(1900,1,15),-1)", E(K::kNum)},
      {"=EDATE(\"x\",1)", E(K::kValue)},
      {"=EDATE(1/0,\"x\")", E(K::kDiv0)},
      {"=EDATE(-1,\"x\")", E(K::kValue)},
      {"=EOMONTH(DATE(2011,1,1),1)", N(40602)},
      {"=EOMONTH(DATE(2011,1,1),-3)", N(40482)},
      {"=EOMONTH(DATE(2024,1,15),1)", N(45351)},
      {"=EOMONTH(DATE(1900,2,10),0)", N(60)},
      {"=EOMONTH(DATE(2011,1,1),-1.5)", N(40543)},
      {"=EOMONTH(0,0)", N(31)},
      {"=EOMONTH(DATE(9999,12,1),1)", E(K::kNum)},
      {"=EOMONTH(TRUE,0)", E(K::kValue)},
  });
}

// WEEKDAY's type picks the week's first day. Types 1 and 17 start on Sunday, and types 2 and 11
// start on Monday. Type 3 also starts on Monday but counts from 0. Types 12 to 16 start on Tuesday
// to Saturday, so Thursday reads 3, 2, 1, 7, 6. Serial 0 and an empty cell are a Saturday, and
// TRUE is serial 1, a Sunday.
TEST_F(DateFunctions, WeekdaysAndDifferences) {
  // DATEDIF reads its unit without case, and an end before the start or an unknown unit gives
  // #NUM!. "Y" and "M" count only whole years or months reached, so 20 June 2001 to 15 August 2002
  // gives 13 months but 1 year.
  RunTable({
      // 14 February 2008 was a Thursday.
      {"=WEEKDAY(DATE(2008,2,14))", N(5)},
      {"=WEEKDAY(DATE(2008,2,14),2)", N(4)},
      {"=WEEKDAY(DATE(2008,2,14),3)", N(3)},
      {"=WEEKDAY(DATE(2008,2,14),11)", N(4)},
      {"=WEEKDAY(DATE(2008,2,14),12)", N(3)},
      {"=WEEKDAY(DATE(2008,2,14),13)", N(2)},
      {"=WEEKDAY(DATE(2008,2,14),14)", N(1)},
      {"=WEEKDAY(DATE(2008,2,14),15)", N(7)},
      {"=WEEKDAY(DATE(2008,2,14),16)", N(6)},
      {"=WEEKDAY(DATE(2008,2,14),17)", N(5)},
      {"=WEEKDAY(DATE(2008,2,14),4)", E(K::kNum)},
      {"=WEEKDAY(DATE(2008,2,14),0)", E(K::kNum)},
      {"=WEEKDAY(\"2/14/2008\")", N(5)},
      {"=WEEKDAY(0)", N(7)},
      {"=WEEKDAY(C3)", N(7)},
      {"=WEEKDAY(TRUE)", N(1)},
      {"=WEEKDAY(-1)", E(K::kNum)},
      {"=WEEKDAY(\"x\")", E(K::kValue)},
      {"=WEEKDAY(\"x\",4)", E(K::kValue)},
      {"=SUM(WEEKDAY({1,2,3}))", N(6)},
      {"=DATEDIF(DATE(2001,1,1),DATE(2003,1,1),\"Y\")", N(2)},
      {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"D\")", N(440)},
      {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"YD\")", N(75)},
      {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"M\")", N(14)},
      {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"ym\")", N(2)},
      {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"md\")", N(14)},
      {"=DATEDIF(DATE(2001,6,20),DATE(2002,8,15),\"M\")", N(13)},
      {"=DATEDIF(DATE(2001,6,20),DATE(2002,8,15),\"Y\")", N(1)},
      {"=DATEDIF(DATE(2001,8,20),DATE(2002,8,15),\"Y\")", N(0)},
      {"=DATEDIF(DATE(2001,6,20),DATE(2002,8,15),\"MD\")", N(26)},
      {"=DATEDIF(DATE(2011,1,31),DATE(2011,3,1),\"MD\")", N(-2)},  // 31 February is 3 March
      {"=DATEDIF(DATE(2020,2,29),DATE(2021,2,28),\"Y\")", N(0)},
      {"=DATEDIF(DATE(2020,2,29),DATE(2021,2,28),\"YD\")", N(365)},
      {"=DATEDIF(DATE(2020,2,29),DATE(2021,3,1),\"YD\")", N(0)},
      {"=DATEDIF(DATE(2019,12,15),DATE(2020,1,10),\"YD\")", N(26)},
      {"=DATEDIF(\"1/1/2020\",\"3/1/2020\",\"d\")", N(60)},
      {"=DATEDIF(DATE(2003,1,1),DATE(2001,1,1),\"Y\")", E(K::kNum)},
      {"=DATEDIF(DATE(2001,1,1),DATE(2003,1,1),\"W\")", E(K::kNum)},
      {"=DATEDIF(DATE(2001,1,1),DATE(2003,1,1),1/0)", E(K::kDiv0)},
      {"=DATEDIF(\"x\",1,\"D\")", E(K::kValue)},
  });
}

// NETWORKDAYS counts both ends, so a single Friday gives 1, and reversed dates give a negative
// count. The three holidays fall on weekdays, each taking one day off 110 to leave 107.
TEST_F(DateFunctions, WorkingDays) {
  // P1:P3 the holidays of a term, P4 nothing, P5 an error, P6 a heading.
  const double holidays[] = {41235, 41247, 41295};  // 22 Nov 2012, 4 Dec 2012, 21 Jan 2013
  // Column 15 is P, so this fills P1:P3.
  for (int i = 0; i < 3; ++i) book.SetValue(s1, {i, 15}, N(holidays[i]));
  // Ranges ending at the empty P4 still give 107, while those reaching this #N/A take it as their
  // result.
  book.SetValue(s1, {4, 15}, E(K::kNA));
  book.SetValue(s1, {5, 15}, T("Holidays"));
  // WORKDAY truncates its count toward zero. From Friday 1 March 2024, 2.9 lands on Tuesday 45356.
  // A count of 0 returns the start, even a Saturday. The last rows step 2,000,000 working days
  // from each end of the date range and count back to 2,000,001, both ends included. 2,200,000
  // passes the last date and gives #NUM!.
  RunTable({
      {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1))", N(110)},
      {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),P1:P4)", N(107)},
      {"=NETWORKDAYS(DATE(2013,3,1),DATE(2012,10,1),P1:P4)", N(-107)},
      // A repeated holiday counts once, one on a Sunday not at all.
      {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),{\"11/22/2012\",41247,41247,41258})", N(108)},
      {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),P1:P5)", E(K::kNA)},
      {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),P6)", E(K::kValue)},
      {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),{1,-1})", E(K::kNum)},
      {"=NETWORKDAYS(DATE(2024,3,2),DATE(2024,3,3))", N(0)},
      {"=NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,1))", N(1)},
      {"=NETWORKDAYS(\"3/1/2024\",\"3/31/2024\")", N(21)},
      {"=NETWORKDAYS(C3,C2)", N(5)},
      {"=NETWORKDAYS(C1,10)", E(K::kValue)},
      {"=NETWORKDAYS(-1,5)", E(K::kNum)},
      {"=NETWORKDAYS(\"x\",-5)", E(K::kValue)},
      {"=WORKDAY(DATE(2008,10,1),151)", N(39933)},
      {"=WORKDAY(DATE(2008,10,1),151,{\"11/26/2008\",\"12/4/2008\",\"1/21/2009\"})", N(39938)},
      {"=WORKDAY(DATE(2024,3,2),0)", N(45353)},  // a Saturday
      {"=WORKDAY(DATE(2024,3,2),1)", N(45355)},
      {"=WORKDAY(DATE(2024,3,2),-1)", N(45352)},
      {"=WORKDAY(DATE(2024,3,4),-1,DATE(2024,3,1))", N(45351)},
      {"=WORKDAY(DATE(2024,3,1),2.9)", N(45356)},
      {"=WORKDAY(DATE(2024,3,1),-2.9)", N(45350)},
      {"=WORKDAY(DATE(2024,3,1),1,P1:P5)", E(K::kNA)},
      {"=WORKDAY(5,-10)", E(K::kNum)},
      {"=WORKDAY(DATE(9999,12,30),5)", E(K::kNum)},
      {"=WORKDAY(\"x\",5)", E(K::kValue)},
      {"=WORKDAY(5,TRUE)", E(K::kValue)},
      // Far-off working days, forward and back, against the count of the days between.
      {"=NETWORKDAYS(DATE(1900,1,2),WORKDAY(DATE(1900,1,2),2000000))", N(2000001)},
      {"=NETWORKDAYS(WORKDAY(DATE(9999,12,31),-2000000),DATE(9999,12,31))", N(2000001)},
      {"=WORKDAY(DATE(1900,1,2),2200000)", E(K::kNum)},
  });
}

// TIMEVALUE keeps only the fraction of a day. For example, 2:24 AM is 144 of 1440 minutes, giving
// 0.1, and "25:00" wraps to 1:00. A date alone or a number gives #VALUE!.
TEST_F(DateFunctions, Times) {
  // HOUR, MINUTE and SECOND round to the nearest second first. For example, 0.99999999 days is
  // about 86399.9991 seconds, which rounds to 86400, a midnight, so the hour is 0. A numeric text
  // is read as a number, so "0.5" gives 12.
  RunTable({
      {"=TIMEVALUE(\"2:24 AM\")", N(0.1)},
      {"=TIMEVALUE(\"22-Aug-2011 6:35 AM\")", N((6 * 60 + 35) / 1440.0)},
      {"=TIMEVALUE(\"18:45:30\")", N((18 * 3600 + 45 * 60 + 30) / 86400.0)},
      {"=TIMEVALUE(\"25:00\")", N(1 / 24.0)},
      {"=TIMEVALUE(\"1/1/2020\")", E(K::kValue)},
      {"=TIMEVALUE(0.5)", E(K::kValue)},
      {"=HOUR(0.75)", N(18)},
      {"=HOUR(45000.75)", N(18)},
      {"=HOUR(\"3:30:45 PM\")", N(15)},
      {"=MINUTE(\"3:30:45 PM\")", N(30)},
      {"=SECOND(\"3:30:45 PM\")", N(45)},
      {"=HOUR(\"0.5\")", N(12)},
      // Taken to the nearest second, which can be the next day's midnight.
      {"=SECOND(0.6/86400)", N(1)},
      {"=SECOND(0.4/86400)", N(0)},
      {"=MINUTE(59.6/86400)", N(1)},
      {"=HOUR(0.99999999)", N(0)},
      {"=MINUTE(C3)", N(0)},
      {"=HOUR(TRUE)", N(0)},
      {"=HOUR(-0.5)", E(K::kNum)},
      {"=SECOND(\"abc\")", E(K::kValue)},
      {"=MINUTE(1/0)", E(K::kDiv0)},
  });
}

}  // namespace
}  // namespace office::excel::testing
